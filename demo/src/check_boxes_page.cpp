// The "Checkboxes. Radio and Hints" page: check boxes and radio buttons with HTML
// captions, style sheets and hints; a click shows the clicked control's sources.
#include "demo/src/main_form.h"

#include "html/controls/lists/ht_check_box.h"
#include "html/controls/lists/ht_radio_button.h"
#include "platform/components/application_errors.h"
#include "platform/widgets/source_editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString CaptionStyles =
    QStringLiteral("a { color: #2050b0; transition: color 0.4s; }\n"
                   "a:hover { color: #e03030; }\n"
                   ".note { color: #808080; font-size: 11px; }");

// A template because it is used with two control classes; it needs only that both offer the
// methods called here. An empty Hint is passed on like any other, as an empty text.
template <class TControl>
void SetUp(TControl* Control, const char* Name, const QString& Caption, const QString& Hint)
{
    Control->SetName(QString::fromLatin1(Name));
    Control->Styles().SetText(CaptionStyles);
    Control->HTMLHint().SetText(Hint);
    Control->SetCaption(Caption);
    Control->setMinimumHeight(40);
}

} // namespace

// Creates the six controls, gives them their texts, and lays them out above two editors that stay
// empty until the first click.
void TForm1::CreateCheckBoxesPage()
{
    CheckBoxesSheet = new QWidget;
    HtCheckBox1 = new THtCheckBox(nullptr, CheckBoxesSheet);
    HtCheckBox2 = new THtCheckBox(nullptr, CheckBoxesSheet);
    HtCheckBox3 = new THtCheckBox(nullptr, CheckBoxesSheet);
    HtRadioButton1 = new THtRadioButton(nullptr, CheckBoxesSheet);
    HtRadioButton2 = new THtRadioButton(nullptr, CheckBoxesSheet);
    HtRadioButton3 = new THtRadioButton(nullptr, CheckBoxesSheet);
    SetUp(HtCheckBox1, "HtCheckBox1", QStringLiteral("<b>Bold</b> check box with <a href=\"#\">a link</a>"),
          QStringLiteral("A hint in <b>HTML</b>"));
    SetUp(HtCheckBox2, "HtCheckBox2", QStringLiteral("<span style=\"color: #208020\">Green</span> caption"),
          QStringLiteral("<i>Italic</i> hint"));
    SetUp(HtCheckBox3, "HtCheckBox3", QStringLiteral("<u>Underlined</u> <sup>and raised</sup>"), QString());
    SetUp(HtRadioButton1, "HtRadioButton1", QStringLiteral("First <b>option</b>"), QStringLiteral("The first"));
    SetUp(HtRadioButton2, "HtRadioButton2",
          QStringLiteral("<img src=\"/form/form1/imagelist2/0\"> With a picture from an image list"),
          QStringLiteral("The picture comes from <b>ImageList2</b>"));
    SetUp(HtRadioButton3, "HtRadioButton3",
          QStringLiteral("Two lines:<br><span class=\"note\">the second one smaller</span>"), QString());
    // Must come after SetUp, which sets 40 for every control and would undo the larger height this
    // two-line caption gets.
    HtRadioButton3->setMinimumHeight(50);
    CREditor = new TSourceEditor(TSourceLanguage::slHTML, CheckBoxesSheet);
    CREditor->setObjectName(QStringLiteral("CREditor"));
    CRStyleEditor = new TSourceEditor(TSourceLanguage::slCSS, CheckBoxesSheet);
    CRStyleEditor->setObjectName(QStringLiteral("CRStyleEditor"));

    auto* grid = new QGridLayout;
    // The position in each array is the grid row, with check boxes in the left column and radio
    // buttons in the right. The loop's bound of 3 must match the length of both arrays.
    THtCheckBox* boxes[] = {HtCheckBox1, HtCheckBox2, HtCheckBox3};
    THtRadioButton* radios[] = {HtRadioButton1, HtRadioButton2, HtRadioButton3};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(boxes[i], i, 0);
        grid->addWidget(radios[i], i, 1);
        // The control's pointer is captured by value, since the arrays and the loop counter are
        // gone when a click arrives. The clicked signal is not sent when code changes the checked
        // state, so only a real click or a call of click() fills the editors.
        connect(boxes[i], &QAbstractButton::clicked, this, [this, b = boxes[i]] { RunGuarded([&] { HtCheckBox1Click(b); }); });
        connect(radios[i], &QAbstractButton::clicked, this, [this, r = radios[i]] { RunGuarded([&] { HtRadioButton1Click(r); }); });
    }
    auto* editors = new QHBoxLayout;
    editors->addWidget(CREditor);
    editors->addWidget(CRStyleEditor);
    auto* layout = new QVBoxLayout(CheckBoxesSheet);
    layout->addLayout(grid);
    // The stretch gives spare height to the editors, while the grid of controls keeps to what it
    // needs.
    layout->addLayout(editors, 1);
    PageControl1->addTab(CheckBoxesSheet, QStringLiteral("Checkboxes. Radio and Hints"));
}

// Shows the caption as its HTML source, not as drawn, and the sheet beside it. Both editors are
// overwritten at each click, and nothing typed in them is carried back to the control.
void TForm1::HtCheckBox1Click(THtCheckBox* Sender)
{
    CREditor->setPlainText(Sender->Caption());
    CRStyleEditor->setPlainText(Sender->Styles().Text());
}

// The same for a radio button, into the same two editors, so they hold the sources of whichever
// control was clicked last.
void TForm1::HtRadioButton1Click(THtRadioButton* Sender)
{
    CREditor->setPlainText(Sender->Caption());
    CRStyleEditor->setPlainText(Sender->Styles().Text());
}
