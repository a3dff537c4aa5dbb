#include "html/engine/support/mouse_test_util.h"

#include "html/engine/dom/script_adapter.h"
#include "platform/controls/win_control.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The widget of a form with published methods, as a host's form offers them to "form."
// scripts.
class TTestForm : public QWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE void DoIt(TElement* Sender) { Calls << QStringLiteral("DoIt:") + Sender->Id(); }
    Q_INVOKABLE void TakesText(const QString& Text) { Calls << QStringLiteral("TakesText:") + Text; }
    QStringList Calls;
};

// A control owned by the form over the widget (or by none).
class TFormControl : public THtDocumentControl
{
public:
    explicit TFormControl(QWidget* FormWidget)
        : fForm(FormWidget ? std::make_unique<TWinControl>(FormWidget, nullptr, false) : nullptr)
    {
    }
    void ScrollBarCreated(THtScrollBar*) override {}
    void ScrollBarDestroyed(THtScrollBar*) override {}
    void ScrollArea(int32_t, int32_t, const TRect&) override {}
    TWinControl* OwnerForm() const override { return fForm.get(); }

private:
    std::unique_ptr<TWinControl> fForm;
};

TEST(ScriptAdapter, FormScriptsCallTheOwnerFormsMethodWithTheElement)
{
    struct TCase
    {
        const char* Script;
        QStringList Calls;
    } cases[] = {
        {"FORM.DoIt", {QStringLiteral("DoIt:p")}},
        {"form.doit", {QStringLiteral("DoIt:p")}}, // published names ignore case
        {"form.Missing", {}},
        {"form.TakesText", {}}, // not a method that takes an element
        {"DoIt", {}},
        {"formDoIt", {}},
    };
    THtDocument doc;
    doc.Parse(QStringLiteral("<p id=p>x</p>"));
    TTestForm form;
    TFormControl control(&form);
    doc.Control = &control;
    THtScriptAdapter adapter;
    for (const TCase& c : cases) {
        form.Calls.clear();
        adapter.Run(doc.GetElementbyId(QStringLiteral("p")), QStringLiteral("onclick"), QString::fromUtf8(c.Script));
        EXPECT_EQ(form.Calls, c.Calls) << c.Script;
    }

    // Without an owner form, or without a control, nothing is called.
    TFormControl orphan(nullptr);
    doc.Control = &orphan;
    adapter.Run(doc.GetElementbyId(QStringLiteral("p")), QString(), QStringLiteral("form.DoIt"));
    doc.Control = nullptr;
    adapter.Run(doc.GetElementbyId(QStringLiteral("p")), QString(), QStringLiteral("form.DoIt"));
    EXPECT_TRUE(form.Calls.isEmpty());
}

TEST(ScriptAdapter, OnclickAttributeReachesTheOwnerForm)
{
    TMousePage page(QStringLiteral("<div id=target onclick=\"Form.DoIt\" style=\"height:40px\">x</div>"));
    // The engine's own adapter instead of the page's recording one.
    HtGlobal().ScriptAdapterClass = [] { return std::make_unique<THtScriptAdapter>(); };
    TTestForm form;
    TFormControl control(&form);
    page.Doc.Control = &control;
    const TPoint at = page.Center("target");
    page.Click(at.X, at.Y);
    EXPECT_EQ(form.Calls, QStringList{QStringLiteral("DoIt:target")});
    page.Doc.Control = nullptr;
}

} // namespace

#include "script_adapter_test.moc"
