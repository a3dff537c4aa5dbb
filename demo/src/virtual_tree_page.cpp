// The "Virtual Tree" page: film rows of the window's XML data in an HTML tree with
// multi-line cells and picture hints, and editors that add a row.
#include "demo/src/main_form.h"

#include "Libs/services/xml/xml_node.h"
#include "html/controls/tree/ht_virtual_tree.h"
#include "platform/components/application_errors.h"
#include "platform/widgets/source_editor.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void TForm1::CreateVirtualTreePage()
{
    VirtualTreeSheet = new QWidget;
    Tree = new THtVirtualTree(nullptr, VirtualTreeSheet);
    Tree->SetName(QStringLiteral("Tree"));
    Tree->SetHTML(true);
    Tree->SetHTMLMultiline(true);
    // Room for a poster of the image list (64 pixels high) before a row is measured.
    Tree->SetDefaultNodeHeight(70);
    // The poster hints fade in.
    Tree->HintAnimation = hatFade;
    const struct
    {
        const char* Text;
        int32_t Width;
        TAlignment Alignment;
    } columns[] = {{"Picture", 200, taCenter}, {"Task name", 200, taLeftJustify}, {"Description", 400, taLeftJustify}};
    for (const auto& c : columns) {
        TVirtualTreeColumn* column = Tree->Header().Columns().Add();
        column->SetText(QString::fromLatin1(c.Text));
        column->SetWidth(c.Width);
        column->SetAlignment(c.Alignment);
    }
    // The posters of the image list come through the window's resolver.
    Tree->SetOnGetImage([this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return TreeGetImage(Sender, URL, Element);
    });
    Tree->OnGetHint = [this](TVirtualStringTree*, TVirtualNode* Node, int32_t Column) {
        return TreeGetHint(Node, Column);
    };
    connect(Tree, &QAbstractItemView::clicked, this, [this] { RunGuarded([&] { TreeDblClick(); }); });
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] { RunGuarded([&] { TreeDblClick(); }); });
    connect(Tree->header(), &QHeaderView::sectionResized, this, [this] { RunGuarded([&] { TreeAfterColumnWidthTracking(); }); });

    const auto edit = [this](QLineEdit*& Field, const char* Name) {
        Field = new QLineEdit(VirtualTreeSheet);
        Field->setObjectName(QString::fromLatin1(Name));
    };
    edit(vNameEdit, "vNameEdit");
    edit(vProgressEdit, "vProgressEdit");
    edit(vDescEdit, "vDescEdit");
    Button9 = new QPushButton(QStringLiteral("Add record"), VirtualTreeSheet);
    Button9->setObjectName(QStringLiteral("Button9"));
    SaveTreeButton = new QPushButton(QStringLiteral("Save tree"), VirtualTreeSheet);
    connect(Button9, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button9Click(); }); });
    TreeList = QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/tree_list.xml")));

    auto* editors = new QHBoxLayout;
    editors->addWidget(vProgressEdit);
    editors->addWidget(vNameEdit);
    editors->addWidget(vDescEdit, 2);
    editors->addWidget(Button9);
    editors->addWidget(SaveTreeButton);
    auto* layout = new QVBoxLayout(VirtualTreeSheet);
    layout->addWidget(Tree, 1);
    layout->addLayout(editors);
    PageControl1->addTab(VirtualTreeSheet, QStringLiteral("Virtual Tree"));
}

TXMLNode* TForm1::TreeRows() const
{
    if (!TreeData)
        return nullptr;
    if (TreeData->Name != QLatin1String("data"))
        if (TXMLNode* data = TreeData->Nodes().NodebyName(QStringLiteral("data")))
            return data;
    return TreeData.get();
}

void TForm1::ReloadTree()
{
    Tree->Clear();
    TXMLNode* rows = TreeRows();
    if (!rows)
        return;
    // The tree has no text callback of its own: each cell takes its text when added.
    Tree->BeginUpdate();
    for (int i = 0; i < rows->Count(); ++i) {
        TXMLNode* row = rows->GetNodebyIndex(i);
        TVirtualNode* node = Tree->AddChild(nullptr, row);
        for (int32_t column = 0; column < 3; ++column)
            Tree->SetText(node, column, TreeGetText(node, column));
    }
    Tree->EndUpdate();
    Tree->viewport()->update();
}

QString TForm1::TreeGetText(TVirtualNode* Node, int32_t Column) const
{
    static const char* const attributes[] = {"f1", "f2", "f3"};
    const auto* row = Node ? static_cast<const TXMLNode*>(Node->Data) : nullptr;
    if (!row || Column < 0 || Column > 2)
        return {};
    return row->GetAttr(QString::fromLatin1(attributes[Column]));
}

QString TForm1::TreeGetHint(TVirtualNode* Node, int32_t Column) const
{
    const auto* row = Node ? static_cast<const TXMLNode*>(Node->Data) : nullptr;
    if (Column != 0 || !row)
        return {};
    const QString hint = row->GetAttr(QStringLiteral("hint"));
    if (hint.isEmpty())
        return {};
    return QStringLiteral("<img style=\"margin: 10 10 10 10\" src=\"/file/films/") + hint + QStringLiteral("\"/>") +
           QStringLiteral("<br/><span style=\"font-size: 10px; color: navy\">") +
           row->GetAttr(QStringLiteral("hint2")) + QStringLiteral("</span>");
}

void TForm1::TreeDblClick()
{
    TVirtualNode* node = TVirtualStringTree::NodeOf(Tree->currentIndex());
    const auto* row = node ? static_cast<const TXMLNode*>(node->Data) : nullptr;
    if (!row)
        return;
    vNameEdit->setText(row->GetAttr(QStringLiteral("f2")));
    vProgressEdit->setText(row->GetAttr(QStringLiteral("f1")));
    vDescEdit->setText(row->GetAttr(QStringLiteral("f3")));
}

void TForm1::Button9Click()
{
    TXMLNode* rows = TreeRows();
    if (!rows)
        return;
    TXMLNode* row = rows->Nodes().AddNode(QStringLiteral("r"), QString());
    // An empty editor leaves its attribute out.
    row->SetAttr(QStringLiteral("f2"), vNameEdit->text());
    row->SetAttr(QStringLiteral("f1"), vProgressEdit->text());
    row->SetAttr(QStringLiteral("f3"), vDescEdit->text());
    ReloadTree();
}

void TForm1::TreeAfterColumnWidthTracking()
{
    // Rows are measured again at the new widths when next shown.
    Tree->InvalidateNodeHeights();
    Tree->viewport()->update();
}
