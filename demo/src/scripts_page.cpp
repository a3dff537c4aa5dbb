// The "Scripts" page: a page driven by its own scripts, an editor to change and apply it,
// and a zoom.
#include "demo/src/main_form.h"

#include "html/controls/panel/ht_panel.h"
#include "html/markup/graphics/surface.h"
#include "platform/components/application_errors.h"
#include "platform/system/local_files.h"
#include "platform/widgets/source_editor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

// Puts the panel above the editor in a splitter, with the button and the slider in a bar below.
// The editor is filled from the resource first and the closing call applies it, so the first
// display takes the same path as a click on "Apply".
void TForm1::CreateScriptsPage()
{
    ScriptsSheet = new QWidget;
    auto* splitter = new QSplitter(Qt::Vertical, ScriptsSheet);
    ScriptPanel = new THtPanel(nullptr, splitter);
    ScriptPanel->SetName(QStringLiteral("ScriptPanel"));
    ScriptPanel->SetImages(metro);
    ScriptPanel->SetVerticalScrollBar(hsbAuto);
    ScriptPanel->SetHorizontalScrollBar(hsbAuto);
    ScriptPanel->OnGetImage = [this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return TreeGetImage(Sender, URL, Element);
    };
    ScriptEditor = new TSourceEditor(TSourceLanguage::slHTML, splitter);
    ScriptEditor->setObjectName(QStringLiteral("ScriptEditor"));
    ScriptEditor->setPlainText(QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/scripts.html"))));
    splitter->addWidget(ScriptPanel);
    splitter->addWidget(ScriptEditor);
    // The splitter scales these sizes to the height it has: three parts page, two parts source.
    splitter->setSizes({3000, 2000});

    Button13 = new QPushButton(QStringLiteral("Apply"), ScriptsSheet);
    Button13->setObjectName(QStringLiteral("Button13"));
    TrackBar2 = new QSlider(Qt::Horizontal, ScriptsSheet);
    TrackBar2->setObjectName(QStringLiteral("TrackBar2"));
    // TrackBar2Change divides by 40, so this range means a scale from 1 to 5. Range and value are
    // set before the signal is connected, and building the page therefore triggers no scaling.
    TrackBar2->setRange(40, 200);
    TrackBar2->setValue(40);
    TrackBar2->setFixedWidth(200);
    connect(Button13, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button13Click(); }); });
    connect(TrackBar2, &QSlider::valueChanged, this, [this] { RunGuarded([&] { TrackBar2Change(); }); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(Button13);
    bar->addWidget(TrackBar2);
    bar->addStretch();
    auto* layout = new QVBoxLayout(ScriptsSheet);
    layout->addWidget(splitter, 1);
    layout->addLayout(bar);
    PageControl1->addTab(ScriptsSheet, QStringLiteral("Scripts"));
    Button13Click();
}

void TForm1::Button13Click()
{
    ScriptPanel->HTML().SetText(ScriptEditor->toPlainText());
}

void TForm1::TrackBar2Change()
{
    THtDocument* doc = ScriptPanel->Doc();
    if (!doc || !doc->Surface)
        return;
    // Dividing as float keeps the steps in between: 40 gives 1.0, 100 gives 2.5 and 200 gives 5.0.
    doc->Surface->SetScaleFactor(float(TrackBar2->value()) / 40.0f);
    // Scaling changes the room the page takes up, so the scroll bars are brought up to date before
    // the repaint.
    ScriptPanel->UpdateScrollBars();
    ScriptPanel->Repaint();
}
