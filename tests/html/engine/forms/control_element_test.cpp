// Hosted controls: found by name on the host or its form, or made by class name.
#include "html/engine/support/forms_test_util.h"

#include "html/engine/forms/control_element.h"
#include "platform/editors/edit.h"
#include "platform/forms/widget_class.h"

#include <QLineEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

// A widget class of the test's own, registered under a name of the kit.
class TTestGauge : public QProgressBar
{
};

TEST(HostedControls, AreMadeByClassWithTheirSizeAndPropertiesFromTheElement)
{
    // Must come before the page is built, since the page can make only controls of registered
    // classes. The page writes the type in lower case, yet ClassName gives the name as registered.
    RegisterWidgetClass<TTestGauge>(QStringLiteral("TTestGauge"));
    THostedPage page(QStringLiteral("<p>gauge <control id=c type=ttestgauge style='width:120px;height:30px' "
                                    "maximum=50 value=20 textvisible=false orientation=vertical format='%v of %m' "
                                    "minimum=low></control></p>"));
    auto* element = page.As<TControlElement>("c");
    TWinControl* control = element->Control;
    ASSERT_NE(control, nullptr);
    auto* gauge = dynamic_cast<TTestGauge*>(control->Widget());
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(control->ClassName(), u"TTestGauge");
    // Owner and parent differ: the form owns the control, while its widget is a child of the host
    // that shows the page.
    EXPECT_EQ(control->Owner(), &page.Host.Form());
    EXPECT_EQ(gauge->parentWidget(), &page.Host);
    EXPECT_EQ(gauge->size(), QSize(120, 30));
    EXPECT_EQ(gauge->maximum(), 50);
    EXPECT_EQ(gauge->value(), 20);
    EXPECT_FALSE(gauge->isTextVisible());
    EXPECT_EQ(gauge->orientation(), Qt::Vertical);
    EXPECT_EQ(gauge->format(), u"%v of %m");
    // 0 is the value a QProgressBar starts with, so the bad attribute changed nothing, and the
    // attributes beside it were still applied.
    EXPECT_EQ(gauge->minimum(), 0); // "low" is no number: passed over
    EXPECT_TRUE(page.Host.LastError.isEmpty());

    EXPECT_EQ(element->ContentWidth, 120);
    EXPECT_EQ(element->ContentHeight, 30);
    const TRect content = page.ContentBox("c");
    // The widget sits at the corner of the element's content box, in the host's coordinates.
    EXPECT_EQ(gauge->pos(), QPoint(content.Left, content.Top));
}

TEST(HostedControls, ANamedControlOfTheFormMovesOntoTheHost)
{
    THtDocument doc;
    TDocumentHost host(doc);
    host.resize(400, 300);
    // The edit starts on a panel of the form, not on the host, so the page has to find it by name
    // deeper in the form and then move it.
    auto* panel = new TWinControl(new QWidget, &host.Form(), true);
    panel->SetParent(&host.Form());
    auto* edit = new TEdit(&host.Form());
    edit->SetName(QStringLiteral("Existing"));
    edit->SetBounds(5, 5, 80, edit->Height());
    edit->SetParent(panel);

    TScopedTextMeasurer measurer(std::make_shared<TFixedTextMeasurer>());
    // The name differs in case from Existing, and no type is given, so the page could not make a
    // control of its own from this tag.
    doc.Parse(QStringLiteral("<p>here <control id=c name=existing></control></p>"));
    host.grab();

    auto* element = dynamic_cast<TControlElement*>(doc.GetElementbyId(u"c"_qs));
    // The same object must be used, not a copy or a new edit. Only its parent changes; the form
    // stays its owner.
    EXPECT_EQ(static_cast<TWinControl*>(element->Control), edit);
    EXPECT_EQ(edit->Widget()->parentWidget(), &host);
    EXPECT_EQ(edit->Owner(), &host.Form());
    // The tag sets no size, so the element takes the 80 pixels given by SetBounds.
    EXPECT_EQ(element->ContentWidth, 80);
    TRect content = element->InnerRect;
    content.Offset(element->RealLeft(), element->RealTop());
    EXPECT_EQ(edit->Widget()->pos(), QPoint(content.Left, content.Top));

    // A second page takes it from the host itself.
    THtDocument again;
    // This document only has the host as its control and is never painted by it. The edit is
    // already on the host by now, and a layout alone is enough to find it.
    again.Control = &host;
    again.Parse(QStringLiteral("<control id=c name=EXISTING></control>"));
    again.DrawRect = Rect(0, 0, 400, 300);
    again.Recalc();
    EXPECT_EQ(static_cast<TWinControl*>(dynamic_cast<TControlElement*>(again.GetElementbyId(u"c"_qs))->Control), edit);
}

TEST(HostedControls, ANameTheFormRefusesIsPassedOver)
{
    THtDocument doc;
    TDocumentHost host(doc);
    host.resize(400, 300);
    (new TComponent(&host.Form()))->SetName(QStringLiteral("Taken")); // no control: the page makes one
    TScopedTextMeasurer measurer(std::make_shared<TFixedTextMeasurer>());
    // The form refuses each name for its own reason: Taken already belongs to another component,
    // and a name with a space is not a valid identifier.
    doc.Parse(QStringLiteral("<control id=a type=TEdit name=Taken readonly=true></control>"
                             "<control id=b type=TEdit name='two words' readonly=true></control>"));
    host.grab();
    for (const char* id : {"a", "b"}) {
        auto* element = dynamic_cast<TControlElement*>(doc.GetElementbyId(QString::fromLatin1(id)));
        TWinControl* control = element->Control;
        ASSERT_NE(control, nullptr) << id;
        // The control keeps its empty name. It is still made, and the readonly attribute that
        // follows the name is still applied.
        EXPECT_EQ(control->Name(), QString()) << id;
        EXPECT_TRUE(static_cast<TEdit*>(control)->LineEdit()->isReadOnly()) << id; // the rest still applies
    }
    EXPECT_TRUE(host.LastError.isEmpty());
}

TEST(HostedControls, AnUnregisteredClassShowsNothing)
{
    // The class name is not registered, so no control is made. The element stays in the page with
    // an empty content box, and the host gets no child widget.
    THostedPage page(QStringLiteral("<control id=c type=TNoSuchControl></control>"));
    auto* element = page.As<TControlElement>("c");
    EXPECT_EQ(static_cast<TWinControl*>(element->Control), nullptr);
    EXPECT_EQ(element->ContentWidth, 0);
    EXPECT_EQ(element->ContentHeight, 0);
    EXPECT_TRUE(page.Host.findChildren<QWidget*>().isEmpty());
}

TEST(HostedControls, AControlFreedByItsFormIsForgotten)
{
    THostedPage page(QStringLiteral("<control id=c type=TEdit></control>"));
    auto* element = page.As<TControlElement>("c");
    ASSERT_NE(static_cast<TWinControl*>(element->Control), nullptr);
    // Deleted from outside the element, as a form does with a control it owns. The element's
    // reference must turn null by itself, or the paint below would use a freed object.
    delete static_cast<TWinControl*>(element->Control);
    EXPECT_EQ(static_cast<TWinControl*>(element->Control), nullptr);
    page.Paint(); // nothing is moved, and a new control is made at the next layout
    // Painting does not make controls, layout does, so a new edit appears only after this call.
    page.Doc.Recalc();
    EXPECT_NE(static_cast<TWinControl*>(element->Control), nullptr);
}

} // namespace
