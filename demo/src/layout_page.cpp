// The hidden "Layout" page: a document whose table places native edit boxes on a plain
// panel, rebuilt from its editor and timed; and the hidden "Editor" and "Buttons" pages.
#include "demo/src/main_form.h"

#include "demo/src/lay_box.h"
#include "platform/components/application_errors.h"
#include "platform/editors/edit.h"
#include "platform/widgets/source_editor.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

void TForm1::CreateLayoutPage()
{
    LayoutSheet = new QWidget;
    LayEditor = new TSourceEditor(TSourceLanguage::slHTML, LayoutSheet);
    LayEditor->setObjectName(QStringLiteral("LayEditor"));
    LayEditor->setPlainText(QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/layout.html"))));
    Button3 = new QPushButton(QStringLiteral("Apply changes"), LayoutSheet);
    Button3->setObjectName(QStringLiteral("Button3"));
    LayBox = new TLayBox(nullptr, LayoutSheet);
    LayBox->SetName(QStringLiteral("LayBox"));
    LayBox->setMinimumHeight(200);
    // The edits belong to the form and sit on the box until the page's table places them.
    for (int i = 1; i <= 6; ++i) {
        auto* edit = new TEdit(&fFormControl);
        edit->SetName(QStringLiteral("Edit%1").arg(i));
        edit->SetBounds(0, 0, 160, 24);
        edit->SetParent(LayBox->ControlsWindow());
        LayBoxEdits.push_back(edit);
    }
    connect(Button3, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button3Click(); }); });
    auto* layout = new QVBoxLayout(LayoutSheet);
    layout->addWidget(LayEditor, 1);
    layout->addWidget(Button3, 0, Qt::AlignLeft);
    layout->addWidget(LayBox, 1);
    const int index = PageControl1->addTab(LayoutSheet, QStringLiteral("Layout"));
    PageControl1->setTabVisible(index, false);
}

void TForm1::CreateEditorPages()
{
    // Two pages with nothing on them but a button that does nothing.
    const auto page = [this](QWidget*& Sheet, const char* Caption) {
        Sheet = new QWidget;
        auto* button = new QPushButton(QStringLiteral("Create VCL button"), Sheet);
        button->move(10, 10);
        const int index = PageControl1->addTab(Sheet, QString::fromLatin1(Caption));
        PageControl1->setTabVisible(index, false);
    };
    page(EditorSheet, "Editor");
    page(ButtonsSheet, "Buttons");
}

void TForm1::Button3Click()
{
    const int64_t start = TickCount();
    LayBox->Doc = nullptr;
    LayDoc.reset();
    LayDoc = std::make_unique<THtDocument>();
    LayDoc->OnClick = [this](TElement* E) { RefClick(E); };
    LayDoc->Control = LayBox;
    LayDoc->Parse(LayEditor->toPlainText());
    LayBox->Doc = LayDoc.get();
    LayBox->Repaint();
    Button3->setText(QStringLiteral("Apply ") + QString::number(TickCount() - start));
}
