// The "Labels" page: an HTML label fed by an editor, its zoom, paint timing, copying of
// the selection, an HTML notification and adaptive zoom.
#include "demo/src/main_form.h"

#include "html/controls/label/ht_label.h"
#include "html/controls/notification/show_notification.h"
#include "html/engine/dom/element.h"
#include "html/markup/graphics/surface.h"
#include "platform/components/application_errors.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/runtime/format.h"
#include "platform/system/clipboard.h"
#include "platform/widgets/source_editor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

void TForm1::CreateLabelsPage()
{
    // The label sits at a fixed place below the editor, so the page is placed by hand.
    LabelsSheet = new QWidget;
    LabelEditor = new TSourceEditor(TSourceLanguage::slHTML, LabelsSheet);
    LabelEditor->setObjectName(QStringLiteral("LabelEditor"));
    LabelEditor->setGeometry(10, 10, 700, 160);
    LabelEditor->setPlainText(QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/label.html"))));

    TrackBar1 = new QSlider(Qt::Horizontal, LabelsSheet);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // The value divided by 40 is the label's scale, so the range runs from 1 to 5 and the start
    // value of 40 means actual size.
    TrackBar1->setRange(40, 200);
    TrackBar1->setSingleStep(10);
    TrackBar1->setPageStep(10);
    TrackBar1->setValue(40);
    TrackBar1->setGeometry(720, 10, 200, 24);

    // Field is a reference to the form's member, so the call also stores the new button there.
    // Tops 30 apart with a height of 26 leave gaps of 4 pixels.
    const auto button = [this](QPushButton*& Field, const char* Name, const char* Caption, int32_t Top) {
        Field = new QPushButton(QString::fromLatin1(Caption), LabelsSheet);
        Field->setObjectName(QString::fromLatin1(Name));
        Field->setGeometry(720, Top, 200, 26);
    };
    button(SpeedBtn, "SpeedBtn", "Paint time", 40);
    button(Button4, "Button4", "Copy selected text", 70);
    button(Button8, "Button8", "HTML Notification", 100);
    AdaptiveZoomBox = new QCheckBox(QStringLiteral("Adaptive zoom"), LabelsSheet);
    AdaptiveZoomBox->setObjectName(QStringLiteral("AdaptiveZoomBox"));
    AdaptiveZoomBox->setGeometry(720, 132, 200, 24);

    // Connected after the editor and slider have their first values: setting those would otherwise
    // call handlers that use L, which only CreateLabel makes.
    connect(LabelEditor, &QPlainTextEdit::textChanged, this, [this] { RunGuarded([&] { LabelEditorChange(); }); });
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { RunGuarded([&] { TrackBar1Change(); }); });
    connect(SpeedBtn, &QPushButton::clicked, this, [this] { RunGuarded([&] { SpeedBtnClick(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button4Click(); }); });
    connect(Button8, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button8Click(); }); });
    connect(AdaptiveZoomBox, &QCheckBox::clicked, this, [this] { RunGuarded([&] { AdaptiveZoomBoxClick(); }); });
    PageControl1->addTab(LabelsSheet, QStringLiteral("Labels"));
}

// Needs the sheet and the editor, so CreateLabelsPage must have run before it.
void TForm1::CreateLabel()
{
    L = new THtLabel(nullptr, LabelsSheet);
    L->SetName(QStringLiteral("L"));
    L->SetFont(L->FontName(), 15); // 11 points
    L->SetLeft(10);
    // QRect's bottom is the last row inside, hence the 1. The editor covers rows 10 to 169, which
    // puts the label at 210, 40 pixels below it.
    L->SetTop(LabelEditor->geometry().bottom() + 1 + 40);
    L->OnUrlClick = [this](TElement* E) { RefClick(E); };
    L->SetCaption(LabelEditor->toPlainText());
    L->Invalidate();
    // Button4Click copies what is selected in this document.
    if (L->Doc())
        L->Doc()->EnableSelection = true;
}

// The H-Scroll page's editors call this too, yet the text is taken from LabelEditor whichever of
// them changed.
void TForm1::LabelEditorChange()
{
    // Half-typed markup must not disturb the user: the label keeps what it showed.
    try {
        L->SetCaption(LabelEditor->toPlainText());
    } catch (...) {
    }
}

void TForm1::TrackBar1Change()
{
    THtDocument* doc = L->Doc();
    if (!doc || !doc->Surface)
        return;
    // The scale belongs to the document's surface: a slider value of 100 gives 2.5. NeedRecalc has
    // the layout redone at that scale before the repaint shows it.
    doc->Surface->SetScaleFactor(float(TrackBar1->value()) / 40.0f);
    doc->NeedRecalc = true;
    L->Repaint();
}

void TForm1::SpeedBtnClick()
{
    const int64_t start = TickCount();
    for (int i = 0; i < 1000; ++i)
        L->Repaint();
    // The total is divided by the number of repaints: 2500 for the 1000 of them shows as 2.5 ms.
    const int64_t elapsed = TickCount() - start;
    // The mean time of one paint.
    SpeedBtn->setText(QStringLiteral("Paint time: ") + FormatFloat(QStringLiteral("0.###"), double(elapsed) / 1000.0) +
                      QStringLiteral(" ms"));
}

void TForm1::Button4Click()
{
    if (L->Doc())
        SetClipboardText(L->Doc()->SelectedText());
}

void TForm1::Button8Click()
{
    ShowHtmlNotification(QStringLiteral("<img src=\"/form/form1/image2\"> Sample <span style=\"color:#ffff55\">HTML</span> "
                                        "<b>notification</b>"),
                         2000, 600, 150, -1, -1);
}

void TForm1::AdaptiveZoomBoxClick()
{
    // Qt sends clicked after the box has toggled, so this is already the new state.
    const bool on = AdaptiveZoomBox->isChecked();
    // The label carries the adaptive zoom over to the document of its next caption.
    if (L->Doc())
        L->Doc()->AdaptiveZoom = on;
    // Under adaptive zoom the width stays at the 700 set below instead of following the content.
    L->SetAutoSize(!on);
    L->SetWordWrap(true);
    L->SetWidth(700);
    // A new caption is laid out again; each click adds one more full stop.
    L->SetCaption(L->Caption() + QStringLiteral("."));
    // The document is fetched again because the new caption may have brought a new one.
    if (THtDocument* doc = L->Doc()) {
        doc->AdaptiveZoom = on;
        doc->CalcSize(L->Width());
        doc->SetChanged(true);
    }
    // Applies the slider's scale to the current document's surface and repaints the label.
    TrackBar1Change();
}

// Also serves links in the menu items and clicks in the Layout page's document. A null Sender
// shows the message without any content.
void TForm1::RefClick(TElement* Sender)
{
    DialogService().ShowMessage(QStringLiteral("Link clicked ") + (Sender ? Sender->Content() : QString()));
}
