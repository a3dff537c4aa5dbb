/*
 * Wraps each HTML control in a case object that installs handlers of a requested kind, can replace
 * its own content, and can prove that the control still works afterwards. ControlKinds pairs the
 * controls' names with makers, and a maker returns null for a kind its control does not offer. A
 * constructor installs the handlers and then fills and shows the control; Change raises Version
 * and puts new content in or takes the old away. Ids in the generated markup carry Version, so a
 * check that looks at an id can tell the present content from content that should be gone.
 * ExpectWorks sets Quiet first and then draws and clicks the control.
 */
#include "html/controls/support/handler_controls.h"

#include "platform/images/image_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

// The markup pieces a kind of handler needs: an image whose request calls the URL
// handler while the content is laid out and painted, a title whose hint has one.
QString ImageFor(THandlerKind Kind)
{
    // Without the draw kind the markup holds no image, so laying out and painting the content asks
    // for nothing.
    return Installs(Kind, hkDraw) ? u"<img src=\"p.png\">"_qs : QString();
}

// The title is itself markup. Its src stays unquoted because the attribute around it already uses
// the double quotes.
QString TitleFor(THandlerKind Kind)
{
    return Installs(Kind, hkHint) ? u" title=\"<img src=h.png> tip\""_qs : QString();
}

// Three tab texts of a strip: spans Prefix<version>_<index>, with the title and image
// a handler kind needs.
QString TabLines(const char* Prefix, int Version, const QString& Title, const QString& Image)
{
    // Each line becomes one tab. Prefix t at version 2 gives ids t2_0, t2_1 and t2_2, with the
    // texts "tab 0" to "tab 2". Title and image are put in by one two-argument call, so a percent
    // marker inside the title would not be replaced by the image.
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines << QStringLiteral("<span id=%1%2_%3%4>tab %3</span>%5")
                     .arg(QLatin1String(Prefix))
                     .arg(Version)
                     .arg(i)
                     .arg(Title, Image);
    return lines.join(u'\n');
}

QPoint CentreOf(const TRect& R)
{
    return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

// --- Label ---

class TLabelCase : public TControlUnderTest
{
public:
    // The handlers go in before the caption, so whatever the caption sets off already finds them.
    // The draw resolver belongs to the label, the hint resolver to its hint window, and so the two
    // are fired under different kinds.
    explicit TLabelCase(THandlerKind Kind) : fKind(Kind)
    {
        Label.SetFont(u"Liberation Sans"_qs, 16);
        Label.move(0, 0);
        if (Installs(Kind, hkClick))
            Label.OnUrlClick = FiringNotify(hkClick);
        if (Installs(Kind, hkHover))
            Label.OnURLEnter = FiringNotify(hkHover);
        if (Installs(Kind, hkExit))
            Label.OnURLExit = FiringNotify(hkExit);
        if (Installs(Kind, hkDraw))
            Label.SetOnGetURL(FiringResolver(hkDraw));
        if (Installs(Kind, hkHint))
            Label.HtHint().OnGetURL = FiringResolver(hkHint);
        Label.SetCaption(Caption());
        Label.show();
    }
    // Version stands in both the id and the text: at version 3 the link is a3 and the text after
    // it ends in 3.
    QString Caption() const
    {
        return QStringLiteral("<a id=a%1 href=\"x.html\"%2>link</a>%3 text %1")
            .arg(Version)
            .arg(TitleFor(fKind), ImageFor(fKind));
    }
    QWidget& Widget() override { return Label; }
    QPoint LinkPoint() override { return QPoint(6, 8); }
    void Change(THandlerKind) override
    {
        ++Version;
        Label.SetCaption(Caption());
    }
    void ExpectWorks() override
    {
        // The constructor's handlers are still installed, and the drawing, moving and clicking
        // below can reach them, so Quiet has to be set before any of these steps.
        Quiet = true;
        // Replaces the firing handler with one that records ids. The list must hold exactly one
        // entry with the current version: an older id would mean a stale document, two entries a
        // click reported twice.
        Label.OnUrlClick = [this](TElement* E) { Clicked << IdOf(E); };
        Label.grab();
        // The pointer goes to the far corner first, so the click on the link starts from outside
        // it.
        SendMove(Label, QPoint(Label.width() - 1, Label.height() - 1));
        SendClick(Label, LinkPoint());
        EXPECT_EQ(Clicked, QStringList{QStringLiteral("a%1").arg(Version)});
    }

    THtLabel Label;

private:
    THandlerKind fKind;
};

// --- List box ---

class TListCase : public TControlUnderTest
{
public:
    // Unlike the label, the list is filled before Loaded and shown last; the handlers are in place
    // before the first item is added.
    explicit TListCase(THandlerKind Kind) : fKind(Kind)
    {
        Box.resize(220, 150);
        if (Installs(Kind, hkClick))
            Box.OnUrlClick = FiringNotify(hkClick);
        if (Installs(Kind, hkHover))
            Box.OnURLEnter = FiringNotify(hkHover);
        if (Installs(Kind, hkExit))
            Box.OnURLExit = FiringNotify(hkExit);
        if (Installs(Kind, hkDraw))
            Box.OnGetURL = FiringResolver(hkDraw);
        if (Installs(Kind, hkHint))
            Box.HtHint().OnGetURL = FiringResolver(hkHint);
        Fill();
        Box.Loaded();
        Box.show();
    }
    void Fill()
    {
        // Version can go on without a refill, since a change during drawing replaces the styles
        // only. The check therefore needs the version the items were really made at.
        fFilled = Version;
        for (int i = 0; i < 3; ++i)
            Box.Items().Add(QStringLiteral("<a id=l%1_%2 href=\"x\"%3>item %2</a>%4")
                                .arg(Version)
                                .arg(i)
                                .arg(TitleFor(fKind), ImageFor(fKind)));
    }
    QWidget& Widget() override { return Box; }
    QWidget& Target() override { return *Box.viewport(); }
    QPoint LinkPoint() override
    {
        // The point is taken from the item's present rectangle, not from fixed numbers, so it
        // follows the layout after a change.
        const TRect R = Box.ItemRect(0);
        return QPoint(R.Left + 6, R.Top + 6);
    }
    void Change(THandlerKind From) override
    {
        ++Version;
        // While the items are measured or painted the view's rows stay: the documents
        // alone go (new style lines free them all).
        if (From == hkDraw) {
            // The colour alternates between red for odd versions and blue for even ones, so each
            // new style text differs from the one before.
            TStrings styles;
            styles.SetText(QStringLiteral("a {color:#%1}").arg(Version % 2 ? u"ff0000"_qs : u"0000ff"_qs));
            Box.SetStyles(styles);
            return;
        }
        // Two ways of emptying the list take turns: odd versions clear it at once, even ones
        // delete item by item. Index 0 is used three times because the remaining items move up
        // after each deletion.
        if (Version % 2) {
            Box.Clear();
        } else {
            Box.Items().Delete(0);
            Box.Items().Delete(0);
            Box.Items().Delete(0);
        }
        Fill();
    }
    void ExpectWorks() override
    {
        Quiet = true;
        // Deleting the first item shows that the list can still be edited, and brings the second
        // to the top. For items made at version 3 the click then reports l3_1; in the draw case
        // nothing is deleted and it reports l3_0.
        if (fKind != hkDraw)
            Box.Items().Delete(0);
        Box.OnUrlClick = [this](TElement* E) { Clicked << IdOf(E); };
        Box.viewport()->grab();
        SendMove(*Box.viewport(), QPoint(200, 140));
        SendClick(*Box.viewport(), LinkPoint());
        // The first item left is the second one built last.
        EXPECT_EQ(Clicked, QStringList{QStringLiteral("l%1_%2").arg(fFilled).arg(fKind == hkDraw ? 0 : 1)});
    }

    THtListBox Box;

private:
    THandlerKind fKind;
    int fFilled = 0; // the version the items were made at
};

// --- Check box and radio button ---

template <class TBox>
class TButtonCase : public TControlUnderTest
{
public:
    // Buttons have no link events here, so a click is taken from Qt's clicked signal. Caption and
    // hint share one URL resolver, which is why a request made for a hint is also fired as hkDraw.
    // The grab at the end paints at once and so builds the first document before the test begins.
    explicit TButtonCase(THandlerKind Kind) : fKind(Kind)
    {
        Box.resize(220, 30);
        if (Installs(Kind, hkClick))
            QObject::connect(&Box, &QAbstractButton::clicked, &Box, [this] { Fire(hkClick); });
        if (Installs(Kind, hkDraw) || Installs(Kind, hkHint))
            Box.SetOnGetURL(FiringResolver(hkDraw));
        if (Installs(Kind, hkHint))
            Box.HTMLHint().SetText(u"<img src=h.png> hint"_qs);
        Box.SetCaption(Caption());
        Box.show();
        Box.grab();
    }
    QString Caption() const { return QStringLiteral("<b id=c%1>caption %1</b>%2").arg(Version).arg(ImageFor(fKind)); }
    QWidget& Widget() override { return Box; }
    QPoint LinkPoint() override { return QPoint(40, 12); }
    void Change(THandlerKind) override
    {
        ++Version;
        Box.SetCaption(Caption());
        // The document is built again at the next paint: a caption changed while the
        // old one is drawn frees it then.
        Box.grab();
    }
    void ExpectWorks() override
    {
        Quiet = true;
        Box.grab();
        // Checks both ends: the caption last set and the document built from it. The document is
        // asserted before its element is looked up, since the lookup would go through a null
        // pointer.
        EXPECT_EQ(Box.LastCaption(), Caption());
        ASSERT_NE(Box.Doc(), nullptr);
        EXPECT_NE(Box.Doc()->GetElementbyId(QStringLiteral("c%1").arg(Version)), nullptr);
        // A click on a checked check box would clear it, so the box is unchecked first and one
        // click must then check it. Qt emits clicked for a user's click and not for setChecked, so
        // this step does not count as one.
        const bool before = Box.isChecked();
        if (before)
            Box.setChecked(false);
        SendClick(Box, LinkPoint());
        EXPECT_TRUE(Box.isChecked());
    }

    TBox Box;

private:
    THandlerKind fKind;
};

// --- Tab set and smart tabs ---

// A strip of three tabs whose texts Lines gives; a change gives every tab a new text.
template <class TStrip>
class TStripCase : public TControlUnderTest
{
public:
    // Gives the text of all three tabs, one per line, for the current Version.
    virtual QString Lines() const = 0;
    QWidget& Widget() override { return Tabs; }
    void Change(THandlerKind) override
    {
        ++Version;
        Tabs.Tabs().SetText(Lines());
    }

    TStrip Tabs;

protected:
    // Called by the derived constructors as their last step, not by a constructor of this class:
    // Lines is still pure virtual then, and the derived fields it reads are not set yet.
    void Start()
    {
        Tabs.resize(420, 30);
        Tabs.Tabs().SetText(Lines());
        Tabs.show();
        Tabs.grab();
    }
};

class TTabSetCase : public TStripCase<THtTabSet>
{
public:
    // The change handler is connected before Start fills the strip. Qt makes the first tab added
    // to an empty bar the current one and signals that, so the handler may fire while the case is
    // still being built. Titles and images go through the same resolver and are both fired as
    // hkDraw.
    explicit TTabSetCase(THandlerKind Kind) : fKind(Kind)
    {
        Tabs.SetFont(u"Liberation Sans"_qs, 16);
        if (Installs(Kind, hkTabChange))
            QObject::connect(&Tabs, &QTabBar::currentChanged, &Tabs, [this] { Fire(hkTabChange); });
        if (Installs(Kind, hkDraw) || Installs(Kind, hkHint))
            Tabs.OnGetURL = FiringResolver(hkDraw);
        Start();
    }
    QString Lines() const override { return TabLines("t", Version, TitleFor(fKind), ImageFor(fKind)); }
    // Another tab than the current one, so that a click changes the tab.
    QPoint LinkPoint() override
    {
        // With tab 1 current the point lies on tab 2, otherwise on tab 1: from 0 the click goes to
        // 1, from 1 to 2, and from 2 back to 1.
        return CentreOf(Tabs.ItemRect(Tabs.currentIndex() == 1 ? 2 : 1));
    }
    void ExpectWorks() override
    {
        Quiet = true;
        Tabs.grab();
        // The count is asserted because the steps below use tab 2. Moving onto that tab must be
        // noticed before the click, which shows that hit testing works on the new texts.
        ASSERT_EQ(Tabs.count(), 3);
        ASSERT_NE(Tabs.GetTabDoc(0), nullptr);
        EXPECT_NE(Tabs.GetTabDoc(0)->GetElementbyId(QStringLiteral("t%1_0").arg(Version)), nullptr);
        const TRect R = Tabs.ItemRect(2);
        SendMove(Tabs, QPoint(R.Left + 4, R.Top + 4));
        EXPECT_EQ(Tabs.LastMouseTab, 2);
        SendClick(Tabs, QPoint(R.Left + 4, R.Top + 4));
        EXPECT_EQ(Tabs.currentIndex(), 2);
    }

private:
    THandlerKind fKind;
};

class TSmartTabsCase : public TStripCase<THtSmartTabs>
{
public:
    // These tabs get their resolver from a scoped global one instead of a property of their own.
    // The pointer keeps it for the lifetime of the case, and it stays null for kinds without
    // drawing. The image text must be stored before Start, which calls Lines.
    explicit TSmartTabsCase(THandlerKind Kind)
    {
        if (Installs(Kind, hkTabChange))
            Tabs.OnChange = [this](TrkSmartTabs*) { Fire(hkTabChange); };
        if (Installs(Kind, hkDraw))
            fUrl = std::make_unique<TScopedGlobalUrl>(FiringResolver(hkDraw));
        fImage = ImageFor(Kind);
        Start();
    }
    // No title is passed, as this control offers no hint kind.
    QString Lines() const override { return TabLines("s", Version, QString(), fImage); }
    QPoint LinkPoint() override
    {
        return CentreOf(Tabs.TabRect(Tabs.ActiveTab() == 1 ? 2 : 1));
    }
    // Only the strip's state is checked here: three tabs remain, and a click inside the third
    // makes it the active one.
    void ExpectWorks() override
    {
        Quiet = true;
        Tabs.grab();
        ASSERT_EQ(Tabs.Tabs().Count(), 3);
        const TRect R = Tabs.TabRect(2);
        SendClick(Tabs, QPoint(R.Left + 20, R.Top + 10));
        EXPECT_EQ(Tabs.ActiveTab(), 2);
    }

private:
    std::unique_ptr<TScopedGlobalUrl> fUrl;
    QString fImage;
};

// --- Status bar ---

class TStatusBarCase : public TControlUnderTest
{
public:
    // Panel documents take the click handler when they are built, so it has to be set before Fill
    // adds the panels. Link hints and images share one resolver, fired as hkDraw.
    explicit TStatusBarCase(THandlerKind Kind) : fKind(Kind)
    {
        Bar.SetFont(u"Liberation Sans"_qs, 16);
        Bar.resize(300, 24);
        if (Installs(Kind, hkClick))
            Bar.OnUrlClick = FiringNotify(hkClick);
        if (Installs(Kind, hkDraw) || Installs(Kind, hkHint))
            Bar.OnGetURL = FiringResolver(hkDraw);
        Fill();
        Bar.show();
        Bar.grab();
    }
    // Two panels of 150 px fill the bar's 300 px, so the link of panel 0 lies at the left edge,
    // where LinkPoint expects it.
    void Fill()
    {
        for (int i = 0; i < 2; ++i) {
            TStatusPanel* panel = Bar.AddPanel();
            panel->SetWidth(150);
            panel->SetText(QStringLiteral("<a id=p%1_%2 href=\"x\"%3>panel %2</a>%4")
                               .arg(Version)
                               .arg(i)
                               .arg(TitleFor(fKind), ImageFor(fKind)));
        }
    }
    QWidget& Widget() override { return Bar; }
    QPoint LinkPoint() override { return QPoint(10, 10); }
    void Change(THandlerKind) override
    {
        ++Version;
        // Fill only adds panels. Without clearing first, the old ones would stay at the left and
        // take the click meant for the new link.
        Bar.ClearPanels();
        Fill();
    }
    void ExpectWorks() override
    {
        Quiet = true;
        // Panel documents take the click handler when they are built.
        // A click reaches the handler with every element it went through: the link's is
        // the one with an id.
        Bar.OnUrlClick = [this](TElement* E) {
            if (!IdOf(E).isEmpty())
                Clicked << IdOf(E);
        };
        // The content is rebuilt after the recording handler is set, because the existing panels
        // still hold the earlier one. This raises Version, and the expected id is formed from the
        // raised number.
        Change(hkClick);
        Bar.grab();
        SendMove(Bar, QPoint(290, 10));
        SendClick(Bar, LinkPoint());
        EXPECT_EQ(Clicked, QStringList{QStringLiteral("p%1_0").arg(Version)});
    }

    THtStatusBar Bar;

private:
    THandlerKind fKind;
};

// --- Category buttons ---

class TCategoryCase : public TControlUnderTest
{
public:
    // The global resolver is installed whatever kind is asked for, as the control offers drawing
    // alone. It is set up before the constructor's body paints the buttons for the first time.
    explicit TCategoryCase(THandlerKind) : fUrl(FiringResolver(hkDraw))
    {
        Buttons.resize(220, 200);
        TButtonCategory* category = Buttons.AddCategory(u"category"_qs);
        // The items start with empty captions and Captions writes the real ones. Change goes the
        // same way, so the button items stay the same objects and only their texts are replaced.
        for (int i = 0; i < 3; ++i)
            category->AddItem(QString());
        Captions();
        Buttons.show();
        Buttons.grab();
    }
    void Captions()
    {
        TButtonCategory* category = Buttons.Categories(0);
        for (int i = 0; i < category->ItemCount(); ++i)
            category->Items(i)->Caption = QStringLiteral("<b id=b%1_%2>button %2</b><img src=\"p.png\">").arg(Version).arg(i);
    }
    QWidget& Widget() override { return Buttons; }
    QPoint LinkPoint() override
    {
        const TRect R = Buttons.GetButtonRect(Buttons.Categories(0)->Items(0));
        return QPoint(R.Left + 10, R.Top + 8);
    }
    void Change(THandlerKind) override
    {
        ++Version;
        Captions();
        // Asks Qt for a later repaint and does not paint here, so a change made while the buttons
        // are being drawn starts no second paint inside the first.
        Buttons.update();
    }
    void ExpectWorks() override
    {
        Quiet = true;
        Buttons.grab();
        SendClick(Buttons, LinkPoint());
        // The caption is read from the selected item, which proves both that the click found the
        // first button and that this button has the latest text.
        EXPECT_EQ(Buttons.SelectedItem(), Buttons.Categories(0)->Items(0));
        EXPECT_TRUE(Buttons.SelectedItem()->Caption.contains(QStringLiteral("b%1_0").arg(Version)));
    }

    THtCategoryButtons Buttons;

private:
    TScopedGlobalUrl fUrl;
};

// --- Tile panel ---

class TTilesCase : public TControlUnderTest
{
public:
    // Handlers, images and the close button are set before any tile is added; Render then builds
    // the page once for all three tiles, and the grab paints it.
    explicit TTilesCase(THandlerKind Kind)
    {
        QImage icon(24, 24, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        fImages.Add(icon);
        Panel.SetImages(&fImages);
        Panel.resize(700, 400);
        Panel.SetCaption(u"Tiles"_qs);
        if (Installs(Kind, hkClick))
            Panel.OnItemClick = [this](THtMetroItem*) { Fire(hkClick); };
        if (Installs(Kind, hkHover))
            Panel.OnURLEnter = FiringNotify(hkHover);
        if (Installs(Kind, hkExit))
            Panel.OnURLExit = FiringNotify(hkExit);
        if (Installs(Kind, hkDraw)) {
            // The close button's image is asked for while the page is laid out.
            Panel.SetCloseButtonIndex(0);
            Panel.OnGetImage = [this](THtDocument*, const QString&, TElement*) {
                Fire(hkDraw);
                return PngText().toLatin1();
            };
        }
        for (int i = 0; i < 3; ++i)
            Add();
        Panel.show();
        Panel.Render();
        Panel.Viewport()->grab();
    }
    // Numbers are not used twice, so ids stay unique across changes. The constructor makes T0 to
    // T2, and the first change adds T3.
    void Add()
    {
        Panel.Items().AddItem(std::make_unique<THtMetroItem>(QStringLiteral("T%1").arg(fNextId++), u"Tile"_qs,
                                                             u"text"_qs, QString(), 0, 0));
    }
    QWidget& Widget() override { return Panel; }
    QWidget& Target() override { return *Panel.Viewport(); }
    QPoint LinkPoint() override
    {
        // The page may not hold the first tile at this moment; a fixed point near the corner is
        // used then. Otherwise the tile's document position is moved 20 px inwards and the scroll
        // offset taken off: a tile at 300 with an offset of 250 is hit at 70.
        const TElement* e = Panel.Doc()->GetElementbyId(Panel.Items()[0]->Id);
        if (!e)
            return QPoint(5, 5);
        const TPoint p = e->ClienttoDocument({0, 0});
        return QPoint(p.X + 20 - Panel.OffsetX, p.Y + 20 - Panel.OffsetY);
    }
    void Change(THandlerKind) override
    {
        ++Version;
        // The new tile is added at the end and then moved to the front, so T0 T1 T2 becomes T3 T0
        // T1 T2. Tiles are not removed, and the list grows by one with each change. Render follows
        // because LinkPoint looks up the first item's element in the page.
        Add();
        Panel.Items().Move(Panel.Items().Count() - 1, 0);
        Panel.Render();
    }
    void ExpectWorks() override
    {
        Quiet = true;
        Panel.OnItemClick = [this](THtMetroItem* Item) { Clicked << Item->Id; };
        Panel.Viewport()->grab();
        // Taken from the item list and not from Version, since tile ids count separately. The
        // click must report the tile that stands first in the list.
        const QString first = Panel.Items()[0]->Id;
        SendMove(*Panel.Viewport(), QPoint(690, 390));
        SendClick(*Panel.Viewport(), LinkPoint());
        EXPECT_EQ(Clicked, QStringList{first});
    }

    THtMetroPanel Panel;

private:
    TCustomImageList fImages{24, 24};
    int fNextId = 0;
};

// --- Virtual tree ---

class TTreeCase : public TControlUnderTest
{
public:
    // The tree reports no link clicks here; a change of the focused node stands in for the click.
    // One column of 300 px is added before Fill, which writes its texts into column 0.
    explicit TTreeCase(THandlerKind Kind) : fKind(Kind)
    {
        Tree.SetFont(u"DejaVu Sans"_qs, 16);
        Tree.SetHTML(true);
        Tree.resize(400, 300);
        Tree.Header().Columns().Add()->SetWidth(300);
        if (Installs(Kind, hkClick))
            Tree.OnFocusChanged = [this](TVirtualStringTree*, TVirtualNode*, int32_t) { Fire(hkClick); };
        if (Installs(Kind, hkDraw))
            Tree.SetOnGetImage([this](THtDocument*, const QString&, TElement*) {
                Fire(hkDraw);
                return PngText().toLatin1();
            });
        Fill();
        Tree.show();
        Tree.viewport()->grab();
    }
    void Fill()
    {
        for (int i = 0; i < 3; ++i)
            Tree.SetText(Tree.AddChild(nullptr), 0,
                         QStringLiteral("<b id=n%1_%2>node %2</b>%3").arg(Version).arg(i).arg(ImageFor(fKind)));
    }
    QWidget& Widget() override { return Tree; }
    QWidget& Target() override { return *Tree.viewport(); }
    // Points at the middle of the second row: with a node height of 18 that is 18 + 9 = 27.
    QPoint LinkPoint() override { return QPoint(40, Tree.DefaultNodeHeight() + Tree.DefaultNodeHeight() / 2); }
    void Change(THandlerKind From) override
    {
        ++Version;
        // While a cell is drawn the tree keeps its nodes: its shared document goes.
        if (From == hkDraw) {
            Tree.CreateDoc();
            return;
        }
        // Outside drawing the nodes themselves go, along with anything that still points to them,
        // and three new ones take their place.
        Tree.Clear();
        Fill();
    }
    void ExpectWorks() override
    {
        Quiet = true;
        Tree.viewport()->grab();
        ASSERT_NE(Tree.Doc(), nullptr);
        // Clicks the first row, not the one LinkPoint gives. The check rests on the focus and not
        // on an id, because after a change made during drawing the nodes still carry the ids of an
        // earlier version.
        SendClick(*Tree.viewport(), QPoint(40, Tree.DefaultNodeHeight() / 2));
        EXPECT_NE(Tree.FocusedNode(), nullptr);
    }

    THtVirtualTree Tree;

private:
    THandlerKind fKind;
};

// --- Panel ---

class TPanelCase : public TControlUnderTest
{
public:
    // The style makes the link a block 30 px high, so the point (10, 10) falls on it whatever its
    // text is, and hovering changes its background. Images are asked for through OnGetImage and
    // hint content through OnGetURL, so the two are fired as separate kinds.
    explicit TPanelCase(THandlerKind Kind) : fKind(Kind)
    {
        Panel.resize(300, 200);
        Panel.Styles().SetText(u"body {margin:0} a {display:block;height:30px} a:hover {background:#ff0000}"_qs);
        if (Installs(Kind, hkClick))
            Panel.OnUrlClick = FiringNotify(hkClick);
        if (Installs(Kind, hkHover))
            Panel.OnURLEnter = FiringNotify(hkHover);
        if (Installs(Kind, hkExit))
            Panel.OnURLExit = FiringNotify(hkExit);
        if (Installs(Kind, hkWheel))
            Panel.OnMouseWheel = [this](THtPanel*, TShiftState, int32_t, TPoint, bool&) { Fire(hkWheel); };
        if (Installs(Kind, hkDraw))
            Panel.OnGetImage = [this](THtDocument*, const QString&, TElement*) {
                Fire(hkDraw);
                return PngText().toLatin1();
            };
        if (Installs(Kind, hkHint))
            Panel.OnGetURL = FiringResolver(hkHint);
        Panel.HTML().SetText(Page());
        Panel.show();
        Panel.Viewport()->grab();
    }
    QString Page() const
    {
        // At version 5 the link is pl5 and the row below it row5. The row's plain title gives a
        // second element with a hint, whichever kind is tested.
        return QStringLiteral("<a id=pl%1 href=\"x\"%2>link %1</a>%3<div id=row%1 title=\"row\">row</div>")
            .arg(Version)
            .arg(TitleFor(fKind), ImageFor(fKind));
    }
    QWidget& Widget() override { return Panel; }
    QWidget& Target() override { return *Panel.Viewport(); }
    QPoint LinkPoint() override { return QPoint(10, 10); }
    // Reloads the page, parses another into the document, clears it or frees its link.
    void Change(THandlerKind) override
    {
        ++Version;
        THtDocument* doc = Panel.Doc();
        // Successive versions go through the four ways in turn: 4 reloads, 5 parses, 6 clears, 7
        // frees the first element. The clearing at 6 can leave nothing for 7 to free, hence the
        // test of Count before an element is taken.
        switch (Version % 4) {
        case 0:
            Panel.HTML().SetText(Page());
            break;
        case 1:
            doc->Parse(Page());
            break;
        case 2:
            doc->SetInnerHTML(QString());
            break;
        default:
            if (TElement* first = doc->Count() > 0 ? doc->Element(0) : nullptr)
                doc->FreeElement(first);
            break;
        }
    }
    void ExpectWorks() override
    {
        Quiet = true;
        Panel.OnUrlClick = [this](TElement* E) { Clicked << IdOf(E); };
        // The last change may have left the document empty or without its link, so the page is
        // loaded afresh. It is built from the present Version, which the expected id uses as well.
        Panel.HTML().SetText(Page());
        Panel.Viewport()->grab();
        SendMove(*Panel.Viewport(), QPoint(290, 190));
        SendClick(*Panel.Viewport(), LinkPoint());
        EXPECT_EQ(Clicked, QStringList{QStringLiteral("pl%1").arg(Version)});
    }

    THtPanel Panel;

private:
    THandlerKind fKind;
};

// A maker of T for the handler kinds it offers.
template <class T>
std::function<std::unique_ptr<TControlUnderTest>(THandlerKind)> Offering(std::initializer_list<THandlerKind> Offered)
{
    // The array behind an initializer list ends with the call that passed it, while the maker
    // lives on in the table. The kinds are therefore copied into a vector, which the lambda holds
    // by value.
    const std::vector<THandlerKind> offered(Offered);
    return [offered](THandlerKind K) -> std::unique_ptr<TControlUnderTest> {
        // hkAll stands in none of the lists and is accepted for every control. Any other kind must
        // be listed: asking the tree for hkWheel gives null, and callers have to expect that.
        if (K != hkAll && std::find(offered.begin(), offered.end(), K) == offered.end())
            return nullptr;
        return std::make_unique<T>(K);
    };
}

} // namespace

const std::vector<TControlKind>& ControlKinds()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each list has to agree with the handlers that the case's constructor installs: a kind
    // offered here without its branch there would make a case that never fires.
    static const std::vector<TControlKind> kinds = {
        {"panel", Offering<TPanelCase>({hkClick, hkHover, hkExit, hkDraw, hkHint, hkWheel})},
        {"label", Offering<TLabelCase>({hkClick, hkHover, hkExit, hkDraw, hkHint})},
        {"list box", Offering<TListCase>({hkClick, hkHover, hkExit, hkDraw, hkHint})},
        {"check box", Offering<TButtonCase<THtCheckBox>>({hkClick, hkDraw, hkHint})},
        {"radio button", Offering<TButtonCase<THtRadioButton>>({hkClick, hkDraw, hkHint})},
        {"tab set", Offering<TTabSetCase>({hkTabChange, hkDraw, hkHint})},
        {"smart tabs", Offering<TSmartTabsCase>({hkTabChange, hkDraw})},
        {"status bar", Offering<TStatusBarCase>({hkClick, hkDraw, hkHint})},
        {"category buttons", Offering<TCategoryCase>({hkDraw})},
        {"tiles", Offering<TTilesCase>({hkClick, hkHover, hkExit, hkDraw})},
        {"tree view", Offering<TTreeCase>({hkClick, hkDraw})},
    };
    return kinds;
}
