// The platform's controls: ownership, widgets, the class registry, properties from text
// and the search by name.
#include "platform/components/published_properties.h"
#include "platform/controls/find_control.h"
#include "platform/dialogs/input_combo.h"
#include "platform/editors/combo_box.h"
#include "platform/editors/edit.h"
#include "platform/forms/control_classes.h"
#include "platform/forms/widget_class.h"
#include "platform/graphics/color_names.h"
#include "platform/runtime/exception.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A control that tells when it is freed.
class TWatchedControl : public TWinControl
{
public:
    // The true hands the new widget over to the control; tests that pass false keep the widget for
    // themselves.
    TWatchedControl(TComponent* AOwner, bool& Freed) : TWinControl(new QWidget, AOwner, true), fFreed(Freed) {}
    ~TWatchedControl() override { fFreed = true; }

private:
    // Written from the destructor, so the flag must outlive the control.
    bool& fFreed;
};

TEST(Components, AnOwnerFreesWhatItOwnsAndAFreedComponentLeavesItsOwner)
{
    // Declared before the owner, so the flags still exist when the owner frees its controls, even
    // if an assertion ends the test early.
    bool firstFreed = false, secondFreed = false;
    auto owner = std::make_unique<TComponent>();
    auto* first = new TWatchedControl(owner.get(), firstFreed);
    new TWatchedControl(owner.get(), secondFreed);
    ASSERT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(first->Owner(), owner.get());

    // The reference does not keep the control alive; it turns null when the control is freed,
    // where a plain pointer would dangle.
    TComponentRef<TWinControl> ref = first;
    delete first;
    EXPECT_TRUE(firstFreed);
    // A control deleted by hand takes itself off the owner's list. Otherwise the owner would
    // delete it a second time when it goes.
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(ref.get(), nullptr);

    owner.reset();
    EXPECT_TRUE(secondFreed);
}

TEST(WinControls, AControlWhoseWidgetQtFreedDoesNothing)
{
    auto window = std::make_unique<QWidget>();
    // The window belongs to the unique_ptr, so the host is told not to own it. Both owning it
    // would mean a double delete.
    TWinControl host(window.get(), nullptr, false);
    TEdit edit(nullptr);
    // Bounds are set before the parent on purpose: Qt moves a reparented widget, so the control
    // has to restore its place.
    edit.SetBounds(10, 20, 80, edit.Height());
    edit.SetParent(&host);
    EXPECT_EQ(edit.Widget()->parentWidget(), window.get());
    EXPECT_EQ(edit.BoundsRect(), Bounds(10, 20, 80, edit.Height())); // the place is kept
    EXPECT_EQ(edit.Parent(), &host);
    EXPECT_EQ(host.Controls(), std::vector<TWinControl*>{&edit});
    EXPECT_EQ(TWinControl::ControlOf(edit.Widget()), &edit);

    window.reset(); // Qt frees the edit's widget with its parent
    // The edit itself lives on the stack and survives its widget. From here its setters do nothing
    // and its getters return defaults: an empty text and a width of 0.
    EXPECT_EQ(edit.Widget(), nullptr);
    edit.SetText(QStringLiteral("x"));
    edit.SetBounds(1, 2, 3, 4);
    EXPECT_EQ(edit.Text(), QString());
    EXPECT_EQ(edit.Width(), 0);
}

TEST(WinControls, AControlOfAWidgetItDoesNotOwnLeavesTheWidget)
{
    QWidget widget;
    {
        TWinControl control(&widget, nullptr, false);
        control.SetName(QStringLiteral("Panel1"));
        EXPECT_EQ(widget.objectName(), u"Panel1");
    }
    // The widget outlives its control, so the link from widget to control has to be cut when the
    // control ends; otherwise this lookup would return a dangling pointer.
    EXPECT_EQ(TWinControl::ControlOf(&widget), nullptr);
}

TEST(Edits, TakeTheirSettings)
{
    TEdit edit(nullptr);
    QLineEdit* line = edit.LineEdit();
    edit.SetPasswordChar(u'*');
    edit.SetText(QStringLiteral("abcd"));
    EXPECT_EQ(line->displayText(), u"****");
    // A null character turns the masking off. The text was only displayed as stars, so "abcd"
    // comes back unchanged.
    edit.SetPasswordChar(QChar());
    EXPECT_EQ(line->displayText(), u"abcd");
    edit.SetMaxLength(2);
    EXPECT_EQ(line->maxLength(), 2);
    edit.SetMaxLength(0);
    // Zero stands for no limit, which is Qt's own default length; a fresh QLineEdit supplies that
    // value so the test does not spell it out.
    EXPECT_EQ(line->maxLength(), QLineEdit().maxLength());
    // The height follows the font.
    edit.SetFont(QString(), 40);
    EXPECT_EQ(edit.Height(), line->sizeHint().height());
    EXPECT_GT(edit.Height(), 40);
}

TEST(ComboBoxes, OfferTheirItemsWithoutTyping)
{
    TComboBox combo(nullptr);
    combo.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    combo.SetDropDownCount(20);
    EXPECT_FALSE(combo.ComboBox()->isEditable());
    EXPECT_EQ(combo.Items(), (QStringList{"a", "b"}));
    // Nothing was selected by the test: a combo box that was empty makes its first item current
    // when items arrive.
    EXPECT_EQ(combo.Text(), u"a");
    EXPECT_EQ(combo.ComboBox()->maxVisibleItems(), 20);
}

TEST(ControlClasses, MakeControlsByNameInAnyCaseOwnedByTheOwner)
{
    TComponent owner;
    TWinControl* edit = CreateControl(QStringLiteral("tedit"), owner);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->ClassName(), u"TEdit");
    EXPECT_NE(qobject_cast<QLineEdit*>(edit->Widget()), nullptr);
    EXPECT_EQ(edit->Owner(), &owner);
    // The cast checks the kind of the Qt widget inside, not just the name the control reports.
    EXPECT_NE(qobject_cast<QComboBox*>(CreateControl(QStringLiteral("TComboBox"), owner)->Widget()), nullptr);
    EXPECT_EQ(CreateControl(QStringLiteral("TNoSuchClass"), owner), nullptr);
    // The TEdit and the TComboBox make 2; the unknown class returned null and left nothing behind
    // in the owner.
    EXPECT_EQ(owner.ComponentCount(), 2);

    // The registration takes no registry object, so it is shared state of the process. A name used
    // only by this test keeps it from replacing a real class.
    RegisterWidgetClass<QLabel>(QStringLiteral("TTestLabel"));
    EXPECT_TRUE(ControlClassRegistered(QStringLiteral("TTESTLABEL")));
    TWinControl* label = CreateControl(QStringLiteral("TTestLabel"), owner);
    EXPECT_NE(qobject_cast<QLabel*>(label->Widget()), nullptr);
    EXPECT_EQ(label->ClassName(), u"TTestLabel");
}

// One property write on the progress bar. When Set is false, Expected is the bar's starting value,
// since a refused text must leave the property as it was.
struct TPropertyCase
{
    const char* Name;
    const char* Text;
    bool Set;
    // Left invalid for a property the bar does not have, because no read ever happens for it.
    QVariant Expected; // the value read back afterwards
};

class PublishedProperties : public testing::TestWithParam<TPropertyCase>
{
};

// A progress bar (0 to 100 at 30, horizontal, text shown) set from text.
TEST_P(PublishedProperties, AreSetFromTextByTheirType)
{
    const TPropertyCase& c = GetParam();
    QProgressBar bar;
    bar.setValue(30);
    const QString name = QString::fromUtf8(c.Name);
    EXPECT_EQ(SetPublishedProperty(&bar, name, QString::fromUtf8(c.Text)), c.Set);
    // The name may differ in case from the declared one ("VALUE" for value), so the property is
    // looked up by a comparison that ignores case. For "nosuchproperty" nothing matches, and only
    // the returned false is checked.
    for (int i = 0; i < bar.metaObject()->propertyCount(); ++i) {
        const QMetaProperty p = bar.metaObject()->property(i);
        if (QString::fromLatin1(p.name()).compare(name, Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(p.read(&bar), c.Expected) << c.Name << " = " << c.Text;
        }
    }
}

// The cases follow the property's type. Integers may have blanks around them or a "$" for
// hexadecimal, so "$10" is 16, while 99999999999 does not fit 32 bits and is refused. Enumerations
// take an identifier or a number, and 2 is Qt::Vertical. Flags take a bracketed list with commas
// or Qt's own form with "|".
INSTANTIATE_TEST_SUITE_P(
    Controls, PublishedProperties,
    testing::Values(TPropertyCase{"format", "%v items", true, QVariant(QStringLiteral("%v items"))},
                    TPropertyCase{"VALUE", " 40 ", true, QVariant(40)},
                    TPropertyCase{"value", "$10", true, QVariant(16)},
                    TPropertyCase{"value", "forty", false, QVariant(30)},
                    TPropertyCase{"value", "99999999999", false, QVariant(30)},
                    TPropertyCase{"textVisible", "FALSE", true, QVariant(false)},
                    TPropertyCase{"textvisible", "0", true, QVariant(false)},
                    TPropertyCase{"textvisible", "maybe", false, QVariant(true)},
                    TPropertyCase{"orientation", "vertical", true, QVariant::fromValue(Qt::Vertical)},
                    TPropertyCase{"orientation", "2", true, QVariant::fromValue(Qt::Vertical)},
                    TPropertyCase{"orientation", "sideways", false, QVariant::fromValue(Qt::Horizontal)},
                    TPropertyCase{"alignment", "[AlignRight, AlignVCenter]", true,
                                  QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter))},
                    TPropertyCase{"alignment", "AlignLeft|AlignTop", true,
                                  QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop))},
                    TPropertyCase{"width", "10", false, QVariant(QProgressBar().width())}, // read only
                    TPropertyCase{"nosuchproperty", "1", false, QVariant()}));

TEST(PublishedProperties, ToleratesAMissingObject)
{
    EXPECT_FALSE(HasPublishedProperty(nullptr, QStringLiteral("value")));
    // A null object is answered with false, like an unknown property, so a caller need not check
    // it first.
    EXPECT_FALSE(SetPublishedProperty(nullptr, QStringLiteral("value"), QStringLiteral("1")));
    TEdit edit(nullptr);
    // The kit's own properties, such as the name, are found through the control, again in any
    // case.
    EXPECT_TRUE(edit.HasProperty(QStringLiteral("name")));
    EXPECT_TRUE(edit.SetPropertyText(QStringLiteral("Name"), QStringLiteral("Edit1")));
    EXPECT_EQ(edit.Name(), u"Edit1");
}

TEST(FindControlByName, SearchesDepthFirstPreferringDirectChildren)
{
    QWidget form;
    // Declared after the form, so it ends first and frees the controls it owns while the form's
    // widgets still exist.
    TWinControl formControl(&form, nullptr, false);
    auto* panel = new TWinControl(new QWidget, &formControl, true);
    panel->SetParent(&formControl);
    auto* deep = new TEdit(&formControl);
    deep->SetName(QStringLiteral("Target"));
    deep->SetParent(panel);
    // A plain widget no control stands for is searched through.
    auto* plain = new QWidget(&form);
    auto* deeper = new TEdit(&formControl);
    deeper->SetName(QStringLiteral("Other"));
    // Reparented through Qt and not through SetParent, so the only way down to this edit leads
    // through a widget that has no control.
    deeper->Widget()->setParent(plain);

    EXPECT_EQ(FindControlByName(&formControl, QStringLiteral("target")), deep);
    EXPECT_EQ(FindControlByName(&formControl, QStringLiteral("OTHER")), deeper);
    EXPECT_EQ(FindControlByName(&formControl, QStringLiteral("missing")), nullptr);
    // An empty name finds nothing, although the panel in this tree has no name and would otherwise
    // match.
    EXPECT_EQ(FindControlByName(&formControl, QString()), nullptr);
    EXPECT_EQ(FindControlByName(nullptr, QStringLiteral("target")), nullptr);

    // Owned elsewhere (a form's components have names of their own), placed directly.
    auto* direct = new TEdit(panel);
    // Names must be unique under one owner whatever their case, and formControl already owns
    // "Target". Owning this edit by the panel is what lets it take the name.
    direct->SetName(QStringLiteral("TARGET"));
    direct->SetParent(&formControl);
    // The panel was placed first, so a plain depth-first walk would come to deep before this edit.
    // Direct children are therefore compared before the search goes down into any of them.
    EXPECT_EQ(FindControlByName(&formControl, QStringLiteral("target")), direct);
}

} // namespace

TEST(InputComboForm, HasItsGeometryCaptionsAndList)
{
    // The third argument is the starting text. It need not be one of the items: "typed" is shown
    // although the list holds only "one" and "two".
    TInputComboForm form(QStringLiteral("Choose"), {QStringLiteral("one"), QStringLiteral("two")},
                         QStringLiteral("typed"));
    EXPECT_EQ(form.size(), QSize(376, 132));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Choose"));
    EXPECT_EQ(form.Combo()->geometry(), QRect(8, 24, 353, 21));
    EXPECT_EQ(form.Combo()->maxVisibleItems(), 20);
    EXPECT_EQ(form.Combo()->count(), 2);
    EXPECT_EQ(form.Text(), QStringLiteral("typed"));
    EXPECT_EQ(form.OkButton()->geometry(), QRect(200, 70, 75, 25));
    EXPECT_EQ(form.OkButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(form.OkButton()->isDefault());
    // The OK button ends at 200 + 75 = 275, which leaves a gap of 10 before this one.
    EXPECT_EQ(form.CancelButton()->geometry(), QRect(285, 70, 75, 25));
    EXPECT_EQ(form.CancelButton()->text(), QString::fromUtf8("Отмена"));
    form.Combo()->setCurrentIndex(1);
    // The form was never shown or run modally; the click alone sets the dialog's result.
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Text(), QStringLiteral("two"));
}

// Colours are stored as 00BBGGRR, red in the lowest byte, so clRed is 0x0000FF. Names are read in
// any case, "$" starts a hexadecimal number, and a bare number is decimal.
TEST(ColorNames, NamesSystemColoursAndNumbers)
{
    const struct
    {
        const char* Text;
        TColor Color;
    } cases[] = {{"clRed", 0x0000FF}, {"CLBTNFACE", clBtnFace}, {"clNone", 0x1FFFFFFF}, {"$00FF00", 0x00FF00},
                 {"255", 255}};
    for (const auto& c : cases)
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.Text)), c.Color) << c.Text;
    // An unknown name raises an error, so a misspelt colour cannot pass for a valid one.
    EXPECT_THROW(StringToColor(QStringLiteral("clNothing")), EConvertError);
}
