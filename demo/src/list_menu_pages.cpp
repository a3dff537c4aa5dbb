// The "ListBox" and "Menu" pages: the same HTML items in a list box and in a popup menu
// whose items are documents drawn by the window.
#include "demo/src/html_menu_item.h"
#include "demo/src/main_form.h"

#include "html/controls/lists/ht_list_box.h"
#include "html/engine/dom/element.h"
#include "html/engine/style/element_style.h"
#include "platform/components/application_errors.h"
#include "platform/graphics/system_colors.h"
#include "platform/widgets/source_editor.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The "Menu" page: a right click opens the popup menu.
class TMenuSheet : public QWidget
{
public:
    explicit TMenuSheet(QMenu*& Menu) : fMenu(Menu) {}

protected:
    void contextMenuEvent(QContextMenuEvent* E) override
    {
        if (fMenu)
            fMenu->popup(E->globalPos());
    }

private:
    QMenu*& fMenu;
};

} // namespace

void TForm1::CreateListBoxPages()
{
    ListBoxSheet = new QWidget;
    ListBox1 = new THtListBox(nullptr, ListBoxSheet);
    ListBox1->SetName(QStringLiteral("ListBox1"));
    ListBox1->SetStyle(lbOwnerDrawVariable);
    ListBoxEditor = new TSourceEditor(TSourceLanguage::slHTML, ListBoxSheet);
    ListBoxEditor->setObjectName(QStringLiteral("ListBoxEditor"));
    ListBoxEditor->setPlainText(QStringLiteral("<b>New</b> item with <span style=\"color: red\">colour</span>"));
    Button1 = new QPushButton(QStringLiteral("Editor -> Listbox"), ListBoxSheet);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Listbox -> Editor"), ListBoxSheet);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button2Click(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(ListBoxSheet);
    layout->addWidget(ListBox1, 3);
    layout->addWidget(ListBoxEditor, 1);
    layout->addLayout(buttons);
    ListBox1->Loaded();
    PageControl1->addTab(ListBoxSheet, QStringLiteral("ListBox"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The items paint white up to their edges: a frame and a little room around them set
    // the menu off from the page below.
    PopupMenu1->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #8aa2bd; padding: 3px; }"));
    MenuSheet = new TMenuSheet(PopupMenu1);
    auto* menuLayout = new QVBoxLayout(MenuSheet);
    menuLayout->addWidget(new QLabel(QStringLiteral("Right-click on page"), MenuSheet), 0, Qt::AlignCenter);
    PageControl1->addTab(MenuSheet, QStringLiteral("Menu"));
}

void TForm1::ListAdd(const QString& Html)
{
    ListBox1->Items().Add(Html);
    AddHtmlMenuItem(Html);
}

void TForm1::AddHtmlMenuItem(const QString& Html)
{
    auto doc = std::make_unique<THtDocument>();
    doc->OnClick = [this](TElement* E) {
        if (E->Tag() == u"a")
            RefClick(E);
    };
    doc->Parse(Html);
    auto* widget = new THtmlMenuItemWidget(
        doc.get(), [this](THtDocument* D, int32_t& W, int32_t& H) { MenuMeasureItem(D, W, H); },
        [this](THtDocument* D, TCanvas* C, const TRect& R, bool S) { MenuDrawItem(D, C, R, S); }, PopupMenu1);
    auto* action = new QWidgetAction(PopupMenu1);
    action->setText(Html);
    action->setData(QVariant::fromValue(static_cast<void*>(doc.get())));
    action->setDefaultWidget(widget);
    widget->SetAction(action);
    // The widget repaints as the highlight moves on to or off its item.
    connect(PopupMenu1, &QMenu::hovered, widget, [widget] { widget->update(); });
    PopupMenu1->addAction(action);
    MenuDocs.push_back(std::move(doc));
}

void TForm1::MenuMeasureItem(THtDocument* Doc, int32_t& Width, int32_t& Height)
{
    Doc->DrawRect = Rect(0, 0, Width, Height);
    Doc->CalcSize(Width);
    Width = Doc->CalcWidth;
    Height = Doc->CalcHeight;
}

void TForm1::MenuDrawItem(THtDocument* Doc, TCanvas* Canvas, const TRect& Rect, bool Selected)
{
    // Both colours go through ColorToARGB: a system colour taken as it stands is no
    // engine colour (its alpha byte is clear), and the text would be drawn invisible.
    const uint32_t background = Selected ? ColorToARGB(clHighlight) : 0xFFFFFFFFu;
    const uint32_t text = Selected ? ColorToARGB(clHighlightText) : ColorToARGB(clWindowText);
    // A faulty item draws nothing rather than breaking the menu's paint.
    try {
        bool changed = false;
        for (TElementStyle* s : {Doc->Style(), Doc->Style()->Base()})
            if (s) {
                changed = changed || s->GetBackground()->Color != background || s->TextColor() != text;
                s->GetBackground()->Color = background;
                s->SetTextColor(text);
            }
        // The elements inside take the root's colour when styles are computed: without a
        // new computation a bold or sized item would keep the colour of its last state.
        if (changed)
            Doc->RecalcStyles();
        Doc->NeedRepaint = true;
        Doc->Draw(Canvas, Rect);
        Doc->DestCanvas = nullptr;
    } catch (...) {
        Doc->DestCanvas = nullptr;
    }
}

void TForm1::Button1Click()
{
    ListAdd(ListBoxEditor->toPlainText());
}

void TForm1::Button2Click()
{
    const int32_t index = ListBox1->ItemIndex();
    if (index >= 0)
        ListBoxEditor->setPlainText(ListBox1->Items().Strings(index));
}
