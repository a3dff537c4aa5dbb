// Components: names and their checks, the search by name, tags and free notification.
#include "platform/components/component.h"
#include "platform/editors/edit.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records each component it is told about.
class TRecordingHolder : public TFreeNotifyHolder
{
public:
    // Kept in the order of the calls. The pointers are only compared, because the component behind
    // each one is on its way out.
    std::vector<TComponent*> Freed;

protected:
    void ComponentFreed(TComponent* AComponent) override { Freed.push_back(AComponent); }
};

TEST(ComponentNames, AreEmptyOrIdentifiersAndARefusedNameChangesNothing)
{
    TComponent owner;
    TEdit edit(&owner);
    edit.SetName(QStringLiteral("Edit1"));
    // The empty string is in the list because a name may be cleared again.
    for (const char* good : {"_", "_a1", "Z9_", ""}) {
        edit.SetName(QString::fromLatin1(good));
        EXPECT_EQ(edit.Name(), QString::fromLatin1(good));
    }
    edit.SetName(QStringLiteral("Edit1"));
    // Each text breaks the identifier rule in its own way: a leading digit, an inner blank, a
    // hyphen, a leading blank, a dot, and letters outside ASCII.
    for (const QString& bad : {u"1st"_qs, u"two words"_qs, u"a-b"_qs, u" a"_qs, u"a."_qs, u"Имя"_qs}) {
        try {
            edit.SetName(bad);
            ADD_FAILURE() << bad.toStdString() << " was taken";
        } catch (const EComponentError& e) {
            EXPECT_TRUE(e.Message().contains(bad)) << e.Message().toStdString();
        }
        EXPECT_EQ(edit.Name(), u"Edit1");
        // The name is mirrored in the widget's objectName, so a refused name must leave both at
        // "Edit1".
        EXPECT_EQ(edit.Widget()->objectName(), u"Edit1");
    }
}

TEST(ComponentNames, AreUniqueAmongSiblingsIgnoringCase)
{
    TComponent owner, other;
    auto* first = new TComponent(&owner);
    auto* second = new TComponent(&owner);
    first->SetName(QStringLiteral("Grid"));
    // "GRID" clashes with the sibling's "Grid" because case is ignored, and the refused component
    // stays unnamed.
    EXPECT_THROW(second->SetName(QStringLiteral("GRID")), EComponentError);
    EXPECT_EQ(second->Name(), QString());
    first->SetName(QStringLiteral("grid")); // its own name in another case
    EXPECT_EQ(first->Name(), u"grid");
    second->SetName(QStringLiteral("Grid2"));
    // Two unnamed siblings, and the same name under another owner, are fine.
    new TComponent(&owner);
    new TComponent(&owner);
    (new TComponent(&other))->SetName(QStringLiteral("Grid"));
    // The first, the second and the two unnamed components make 4; the one made under the other
    // owner is not counted here.
    EXPECT_EQ(owner.ComponentCount(), 4);
}

TEST(Components, FindOwnedComponentsByNameIgnoringCaseAndKeepATag)
{
    TComponent owner;
    auto* grid = new TComponent(&owner);
    grid->SetName(QStringLiteral("Grid"));
    auto* cell = new TComponent(grid);
    cell->SetName(QStringLiteral("Cell"));
    new TComponent(&owner); // unnamed
    EXPECT_EQ(owner.FindComponent(QStringLiteral("gRID")), grid);
    EXPECT_EQ(owner.FindComponent(QStringLiteral("Cell")), nullptr); // owned components only
    EXPECT_EQ(owner.FindComponent(QString()), nullptr);
    EXPECT_EQ(owner.FindComponent(QStringLiteral("None")), nullptr);

    EXPECT_EQ(grid->Tag(), 0);
    // The tag is wide enough for a pointer, and the component does nothing with it but give it
    // back.
    grid->SetTag(reinterpret_cast<intptr_t>(cell));
    EXPECT_EQ(reinterpret_cast<TComponent*>(owner.FindComponent(QStringLiteral("grid"))->Tag()), cell);
}

TEST(Components, TellTheirHoldersWhenTheyAreFreedHoweverTheyGo)
{
    TRecordingHolder holder;
    auto owner = std::make_unique<TComponent>();
    auto* byOwner = new TComponent(owner.get());
    auto* byHand = new TComponent(owner.get());
    auto* dropped = new TComponent(owner.get());
    byOwner->FreeNotification(&holder);
    byOwner->FreeNotification(&holder); // asked twice, told once
    byHand->FreeNotification(&holder);
    dropped->FreeNotification(&holder);
    dropped->RemoveFreeNotification(&holder);

    delete byHand;
    EXPECT_EQ(holder.Freed, std::vector<TComponent*>{byHand});
    // Freeing the owner frees both components still in it, but only byOwner is recorded, since
    // dropped withdrew its request. byHand was recorded at its own delete and is not reported
    // twice.
    owner.reset();
    EXPECT_EQ(holder.Freed, (std::vector<TComponent*>{byHand, byOwner}));
}

TEST(Components, AHolderThatEndsFirstIsNotToldLater)
{
    TRecordingHolder late;
    auto component = std::make_unique<TComponent>();
    {
        // This holder ends with the block while the component lives on, so the component must
        // forget it by then. The late holder shows that the others on the list are still told.
        TRecordingHolder early;
        component->FreeNotification(&early);
        component->FreeNotification(&late);
    }
    component.reset(); // the holder that ended is not reached (ASan would see it)
    EXPECT_EQ(late.Freed.size(), 1u);
}

TEST(Components, OwnerAndParentAreSeparateRelations)
{
    TComponent form;
    QWidget window;
    TWinControl panel(&window, nullptr, false);
    auto* edit = new TEdit(&form);
    edit->SetName(QStringLiteral("Edit1"));
    edit->SetParent(&panel);
    EXPECT_EQ(edit->Parent(), &panel);
    EXPECT_EQ(edit->Owner(), &form);
    EXPECT_EQ(panel.ComponentCount(), 0);
    EXPECT_EQ(form.FindComponent(QStringLiteral("edit1")), edit);
    // Locals end in reverse order: panel, window, then form, which still owns the edit. Taking the
    // edit off the panel first keeps it out of the window's destruction.
    edit->SetParent(nullptr);
}

} // namespace
