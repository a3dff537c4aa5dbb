/*
 * Places live frames in the component ownership tree and ties detail frames to masters found there
 * by name. The constructor settles name, caption and data class first and links to a master last.
 * Searches go down through owned components, and FindMaster repeats them from each owner up the
 * chain. Links are plain pointers, so the destructor and ComponentFreed both clear them.
 */
#include "Libs/model/frames.h"

#include "Libs/model/frame_classes.h"
#include "Libs/model/model_classes.h"
#include "Libs/model/views.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>

namespace framework {

namespace {

// The first component from From down (From itself, then its owned components in order,
// depth first) that is named AName ignoring case and that Accept takes.
template <class TAccept>
TComponent* FindNamed(TComponent* From, const QString& AName, const TAccept& Accept)
{
    // A component that has the name but is refused by Accept does not end the search: the
    // components it owns are still looked through.
    if (AnsiSameText(From->Name(), AName) && Accept(From))
        return From;
    for (int32_t i = 0; i < From->ComponentCount(); ++i)
        if (TComponent* found = FindNamed(From->Components(i), AName, Accept))
            return found;
    return nullptr;
}

} // namespace

TXFrame::TXFrame(TComponent* AOwner, TXFrameClass* AFrameClass, TXMLNode* AData)
    : TComponent(AOwner), FrameClass(AFrameClass), Data(AData)
{
    QString name;
    if (Data) {
        name = Data->GetAttr(QStringLiteral("NAME"));
        Caption = Data->GetAttr(QStringLiteral("CAPTION"));
    }
    // A frame class with, say, ID 7 supplies its own row even when AData is given; with ID 0, or
    // without a frame class, AData is used.
    ClassData = FrameClass && FrameClass->ID != 0 ? FrameClass->Data.get() : Data;
    if (ClassData) {
        const QString dataClass = ClassData->GetAttr(QStringLiteral("DATACLASS"));
        DataClass = dataClass.isEmpty() ? 0 : StrToInt(dataClass);
    }
    if (FrameClass) {
        if (name.isEmpty())
            name = FrameClass->Name;
        if (Caption.isEmpty())
            Caption = FrameClass->Caption;
    }
    // The owner already holds the frame: a sibling's name is refused here, and the
    // frame then leaves the owner again as its construction unwinds.
    SetName(name);
    // The link is made after the steps that can raise on a bad row: ~TXFrame does not run for a
    // frame whose constructor throws, so its unlinking would not take place.
    const QString masterName = Data ? Data->GetAttr(QStringLiteral("MASTER")) : QString();
    if (!masterName.isEmpty())
        if (TXFrame* master = FindMaster(masterName)) {
            // Each call makes one direction of the link, so both are needed.
            SetMaster(master);
            master->RegisterDetail(this);
        }
}

TXFrame::~TXFrame()
{
    // Takes out every entry for this frame, even if it was registered more than once.
    if (fMaster)
        std::erase(fMaster->DetailFrames, this);
    for (TXFrame* detail : DetailFrames)
        if (detail->fMaster == this)
            detail->fMaster = nullptr;
    DetailFrames.clear();
}

void TXFrame::SetMaster(TXFrame* Value)
{
    // Neither the old nor the new master's DetailFrames changes here; a caller that wants the link
    // both ways also calls RegisterDetail, as the constructor does.
    fMaster = Value;
    if (fMaster)
        fMaster->FreeNotification(this);
}

void TXFrame::RegisterDetail(TXFrame* DetailFrame)
{
    if (!DetailFrame)
        return;
    DetailFrames.push_back(DetailFrame);
    DetailFrame->FreeNotification(this);
}

void TXFrame::ComponentFreed(TComponent* AComponent)
{
    // A master or detail freed before this frame (linked both ways, each unlinks the
    // other at its end; this covers links made one way by hand).
    std::erase_if(DetailFrames, [AComponent](TXFrame* Detail) { return static_cast<TComponent*>(Detail) == AComponent; });
    // Only addresses are compared and nothing is called on AComponent, so it does not matter how
    // far its destruction has gone.
    if (static_cast<TComponent*>(fMaster) == AComponent)
        fMaster = nullptr;
}

TXFrame* TXFrame::FindMaster(const QString& MasterName) const
{
    if (!Owner())
        throw Exception(QStringLiteral("Невозможно найти мастер-фрейм: не указан родитель"));
    const auto isOtherFrame = [this](TComponent* Component) {
        return Component != this && dynamic_cast<TXFrame*>(Component) != nullptr;
    };
    const QString testName = MasterName + QStringLiteral("_TEST");
    for (TComponent* component = Owner(); component; component = component->Owner()) {
        // The suffix counts only for the owners themselves: for master "Orders" an owner frame
        // "Orders_TEST" matches, but a frame of that name elsewhere in the tree does not.
        if ((AnsiSameText(component->Name(), MasterName) || AnsiSameText(component->Name(), testName)) &&
            isOtherFrame(component))
            return static_cast<TXFrame*>(component);
        // Starting from the nearest owner lets a close frame win over one of the same name further
        // up. The cast is sound because isOtherFrame has already checked the type.
        if (TComponent* found = FindNamed(component, MasterName, isOtherFrame))
            return static_cast<TXFrame*>(found);
    }
    return nullptr;
}

TXFrame* TXFrame::Root()
{
    TXFrame* root = this;
    // A missing owner also gives null here and ends the climb.
    while (auto* owner = dynamic_cast<TXFrame*>(root->Owner()))
        root = owner;
    return root;
}

QString TXFrame::Path() const
{
    QString path = Name();
    // Names are put in front while climbing: frame "Lines" in "Orders" in window "Main" gives
    // "Main/Orders/Lines".
    for (const TComponent* owner = Owner(); owner; owner = owner->Owner())
        path = owner->Name() + u'/' + path;
    return path;
}

QString TXFrame::UniqueName() const
{
    return Path().replace(u'/', u'_');
}

TComponent* TXFrame::FindFrame(const QString& AName)
{
    return FindNamed(this, AName, [](TComponent*) { return true; });
}

TXClass* TXFrame::GetDataClass() const
{
    // The frame keeps only the class id and looks the class up on each call. View is still null in
    // constructors, derived ones included, so a call from there raises.
    TXClass* found = View && View->Model ? View->Model->Classes.Find(DataClass) : nullptr;
    if (!found)
        throw Exception(QStringLiteral("Класс данных %1 не найден").arg(DataClass));
    return found;
}

} // namespace framework
