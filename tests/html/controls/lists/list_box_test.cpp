// The HTML list box: item documents measured and drawn, the mouse routed to them, and
// their documents freed with their items.
#include "html/controls/lists/ht_list_box.h"

#include "html/controls/common/hint_pos.h"
#include "html/controls/common/input_state.h"
#include "html/controls/support/screen_test_util.h"
#include "html/engine/style/element_style.h"
#include "html/markup/graphics/color_helpers.h"
#include "platform/graphics/text_measurer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace list_box_test {

namespace {

// The cursor position the box reads for hints.
struct TScriptedCursor
{
    // The installed state reads Cursor through this object, so the object must stay where it is
    // while the state is set. SetInputState hands back the state it replaces, which the destructor
    // puts back.
    TScriptedCursor() : Previous(SetInputState({[this] { return Cursor; }, {}, {}})) {}
    ~TScriptedCursor() { SetInputState(Previous); }
    TPoint Cursor{0, 0};
    TInputState Previous;
};

// A list box of 200 x 150 shown offscreen, with text measured by the fixed-metric
// measurer (the documents' 16 px font: every character 8 px wide, lines 20 px high).
struct TShownList
{
    // The order matters: the texts go in before Loaded(), and both come before the box shows. With
    // Load false the box is shown and painted without Loaded() having been called, which some
    // tests need.
    explicit TShownList(const QStringList& Texts, bool Load = true)
    {
        Box.resize(200, 150);
        for (const QString& text : Texts)
            Box.Items().Add(text);
        if (Load)
            Box.Loaded();
        Box.show();
        // One paint happens here, so a test starts from a list that has been drawn at least once.
        Grab();
    }
    // The viewport is captured, not the whole box, so a picture's coordinates are the ones
    // ItemRect and In use and no frame offset is needed.
    QImage Grab() { return Box.viewport()->grab().toImage(); }
    // Paints afresh at each call. The alpha byte is masked off so that the result compares equal
    // to Rgb() and to plain 0xRRGGBB values.
    QRgb PixelAt(QPoint P) { return Grab().pixel(P) & 0xFFFFFF; }
    // A real mouse move over the items, sent to the viewport directly: the window system
    // drops a move to the point where the cursor already is.
    void MoveTo(QPoint P)
    {
        // No button is held, so this counts as hovering and not as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(P), QPointF(Box.viewport()->mapToGlobal(P)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Box.viewport(), &move);
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Box.viewport(), &leave);
    }
    // A point inside the item, Dx right of its left edge.
    QPoint In(int32_t Index, int Dx = 4)
    {
        // The rectangle is read at each call because scrolling, restyling or a new width moves the
        // items. The default Dx of 4 falls in the first character of a text at the left edge; 180
        // falls right of short texts, on bare background.
        const TRect R = Box.ItemRect(Index);
        return QPoint(R.Left + Dx, R.Top + 5);
    }
    TElement* ById(int32_t Index, const char* Id)
    {
        // The document is used without a null check, so call this for items whose markup builds
        // one.
        return Box.GetItemDoc(Index)->GetElementbyId(QString::fromUtf8(Id));
    }

    // Members are built in this order and destroyed in reverse, so the fixed metrics and the
    // screen height are in place before Box exists and until after it is gone.
    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    TScopedScreenHeight Screen{600};
    THtListBox Box;
};

QRgb Rgb(const QColor& C)
{
    return C.rgb() & 0xFFFFFF;
}

int CountRgb(const QImage& Image, QRgb Color)
{
    // The match is exact, so blended pixels at the edge of a glyph or a shape do not count.
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            count += (Image.pixel(x, y) & 0xFFFFFF) == Color;
    return count;
}

QString Link(const char* Id, const char* Title = "")
{
    // The id stands unquoted in the markup, so it must be a single word without spaces. The link's
    // four characters cover 32 px; the word after it lies outside the link.
    return QStringLiteral("<a id=%1 href=\"x.html\" title=\"%2\">link</a> text").arg(QString::fromUtf8(Id),
                                                                                    QString::fromUtf8(Title));
}

} // namespace

TEST(HtListBox, AnItemIsAsHighAsItsDocumentAtTheClientWidthPlusOne)
{
    TShownList t({QString(), u"one"_qs, u"one<br>two"_qs, u"aaaa bbbb cccc dddd eeee ffff gggg"_qs});
    const int32_t width = t.Box.ClientWidth();
    for (int32_t i = 0; i < 4; ++i) {
        THtDocument* doc = t.Box.ItemDoc(i);
        ASSERT_NE(doc, nullptr) << i;
        // Laying the document out again at the client width gives the height to compare with. The
        // item's rectangle is one pixel higher.
        doc->CalcSize(width);
        EXPECT_EQ(t.Box.ItemRect(i).Height(), doc->CalcHeight + 1) << i;
    }
    // Taking off the extra pixel leaves the height of one text line. With lines of 20 px the
    // one-line item is 21 high and a two-line item 41, not 42: the pixel is added per item, not
    // per line.
    const int32_t line = t.Box.ItemRect(1).Height() - 1;
    EXPECT_GT(line, 10);
    EXPECT_EQ(t.Box.ItemRect(2).Height(), 2 * line + 1) << "two lines";
    // Seven words of four characters and six spaces make 34 characters, or 272 px, which is too
    // wide for a 200 px box but fits on two lines.
    EXPECT_EQ(t.Box.ItemRect(3).Height(), 2 * line + 1) << "wrapped at the client width";
}

TEST(HtListBox, ItemsFollowTheBoxsWidthWheneverItChanges)
{
    // A layout gives a hidden box its width only when it shows; the items are added and
    // the box loaded before that, or the items added after it.
    const struct
    {
        const char* Name;
        bool Load;
        bool AddAfterShow;
    } cases[] = {{"loaded before show", true, false}, {"never loaded", false, false}, {"added after show", true, true}};
    for (const auto& c : cases) {
        TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
        TScopedScreenHeight screen{600};
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new THtListBox(nullptr, &window);
        layout->addWidget(box);
        // Eight words of 32 px: one line in the wide box, three in the narrow one.
        const auto add = [&] {
            // Eight words and seven spaces take 8 * 32 + 7 * 8 = 312 px. Under 150 px a line holds
            // three words (112 px) but not four (152 px), so the words fall 3 + 3 + 2.
            box->Items().Add(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh"_qs);
            box->Items().Add(u"one"_qs);
        };
        if (!c.AddAfterShow)
            add();
        if (c.Load)
            box->Loaded();
        window.resize(500, 300);
        window.show();
        if (c.AddAfterShow)
            add();
        // The return to 500 checks that heights shrink again after they have grown.
        for (const int width : {500, 150, 500}) {
            window.resize(width, 300);
            box->viewport()->grab();
            const int32_t line = box->ItemRect(1).Height() - 1;
            // The extra pixel is removed from both heights before dividing: a wrapped item of 61
            // px gives 60 / 20 = 3 lines.
            const int32_t lines = (box->ItemRect(0).Height() - 1) / line;
            EXPECT_EQ(lines, width == 500 ? 1 : 3) << c.Name << " at " << box->ClientWidth();
            THtDocument* doc = box->ItemDoc(0);
            ASSERT_NE(doc, nullptr) << c.Name;
            EXPECT_EQ(box->ItemRect(0).Height(), doc->CalcHeight + 1) << c.Name;
            // The document itself must be sized for the current width as well, or it would be
            // drawn with line breaks that do not match its item's height.
            EXPECT_EQ(doc->Style()->Width.MeasureToPixels(), box->ClientWidth()) << c.Name;
        }
    }
}

TEST(HtListBox, AnItemThatFailsKeepsTheProposedHeightAndDrawsNothing)
{
    // The list starts empty so that the throwing handler is set before the first document is
    // built.
    TShownList t({});
    t.Box.OnGetURL = [](THtDocument*, const QString&, TElement*) -> QString {
        throw Exception(QStringLiteral("no resolver"));
    };
    // A parse that breaks off (in measuring and in drawing alike), and a lenient parse.
    t.Box.Items().Add(u"<link rel=stylesheet href=\"a.css\"><div style=\"background:#ff0000\">x</div>"_qs);
    t.Box.Items().Add(u"<b>fine <i>unclosed"_qs);
    const QImage image = t.Grab();
    // The failed item falls back to the box's own ItemHeight(), and the exception must not escape
    // from the paint or keep the next item from being measured.
    EXPECT_EQ(t.Box.ItemRect(0).Height(), t.Box.ItemHeight());
    EXPECT_EQ(t.Box.ItemDoc(0), nullptr) << "no half-built document";
    EXPECT_EQ(CountRgb(image, 0xFF0000), 0);
    EXPECT_GT(t.Box.ItemRect(1).Height(), 10);
}

TEST(HtListBox, ASelectedItemIsDrawnInTheHighlightColoursAlsoWhenItRepaintsItself)
{
    TShownList t({u"first"_qs, u"second"_qs});
    const QRgb highlight = Rgb(QApplication::palette().color(QPalette::Highlight));
    const QRgb window = Rgb(t.Box.palette().color(QPalette::Base));
    // If the two colours were equal, the pixel checks below would prove nothing.
    ASSERT_NE(highlight, window);
    t.Box.SetItemIndex(1);
    EXPECT_EQ(t.PixelAt(t.In(1, 180)), highlight);
    EXPECT_EQ(t.PixelAt(t.In(0, 180)), window);

    // A document that repaints by itself takes the colours of its item's state then.
    for (const int32_t selected : {0, 1}) {
        // Selecting 0 and then 1 shows each of the two documents in both states.
        t.Box.SetItemIndex(selected);
        // Painting first settles the selection change, so what follows comes from the document's
        // own repaint.
        t.Grab();
        for (int32_t i = 0; i < 2; ++i) {
            THtDocument* doc = t.Box.ItemDoc(i);
            // Green is neither state's expected colour here. It must be gone after Repaint(),
            // which shows that the colour is set at the paint and not left from an earlier one.
            doc->Style()->GetBackground()->Color = 0xFF00FF00;
            doc->Repaint();
            // The document holds its colour as opaque ARGB, while highlight and window carry no
            // alpha, so the alpha byte is added.
            const uint32_t expected = 0xFF000000u | (i == selected ? highlight : window);
            EXPECT_EQ(doc->Style()->GetBackground()->Color, expected) << selected << i;
            EXPECT_EQ(doc->DrawRect, t.Box.ItemRect(i));
            EXPECT_FALSE(doc->DestCanvas) << "the paint's canvas is not kept";
        }
        EXPECT_EQ(t.PixelAt(t.In(selected, 180)), highlight);
        EXPECT_EQ(t.PixelAt(t.In(1 - selected, 180)), window);
    }
}

TEST(HtListBox, AHoverTransitionRepaintsTheSelectedItemInItsColours)
{
    // The div covers 50 x 30 px, so the move at 2 px hits it, while the probe at 180 px sees the
    // item's own background beside it.
    TShownList t({u"<div id=d style=\"height:30px;width:50px\">x</div>"_qs});
    TStrings sheet;
    sheet.SetText(u"#d:hover {background:#ff0000}"_qs);
    t.Box.SetStyles(sheet);
    t.Box.SetItemIndex(0);
    t.Grab();
    const QRgb highlight = Rgb(QApplication::palette().color(QPalette::Highlight));
    t.MoveTo(t.In(0, 2));
    const QImage hovered = t.Grab();
    EXPECT_GT(CountRgb(hovered, 0xFF0000), 0);
    EXPECT_EQ(hovered.pixel(t.In(0, 180)) & 0xFFFFFF, highlight);
}

TEST(HtListBox, AMoveToAnotherItemEndsTheHoverOfTheFirstBeforeTheSecondIsEntered)
{
    TShownList t({Link("a0"), Link("a1")});
    QStringList events;
    // Both handlers write to one list, so the order of exits and enters is checked, not just their
    // number.
    t.Box.OnURLEnter = [&](TElement* E) { events << u"enter "_qs + E->GetAttr(u"id"); };
    t.Box.OnURLExit = [&](TElement* E) { events << u"exit "_qs + E->GetAttr(u"id"); };
    t.MoveTo(t.In(0));
    EXPECT_EQ(t.Box.LastMouseDoc, t.Box.ItemDoc(0));
    t.MoveTo(t.In(1));
    EXPECT_EQ(t.Box.LastMouseDoc, t.Box.ItemDoc(1));
    EXPECT_EQ(events, QStringList({u"enter a0"_qs, u"exit a0"_qs, u"enter a1"_qs}));
    EXPECT_FALSE(t.ById(0, "a0")->Style()->CurrentPC.test(pcHover));

    // Below the items and on leaving, the last document's hover ends.
    t.MoveTo(t.In(0));
    // Two one-line items end at about 42 px, so 140 lies below both and belongs to no item.
    t.MoveTo(QPoint(5, 140));
    EXPECT_EQ(t.Box.LastMouseDoc, nullptr);
    t.MoveTo(t.In(1));
    t.Leave();
    EXPECT_EQ(t.Box.LastMouseDoc, nullptr);
    // The first three events were checked above. The list goes on with the exit from a1, caused by
    // moving back to item 0.
    EXPECT_EQ(events.mid(3), QStringList({u"exit a1"_qs, u"enter a0"_qs, u"exit a0"_qs, u"enter a1"_qs,
                                          u"exit a1"_qs}));
}

TEST(HtListBox, ALinkClickIsReportedAndAnUnloadedBoxTakesClicksButNoMoves)
{
    for (const bool loaded : {true, false}) {
        TShownList t({u"plain"_qs, Link("a")}, loaded);
        TElement* clicked = nullptr;
        int entered = 0;
        t.Box.OnUrlClick = [&](TElement* E) { clicked = E; };
        t.Box.OnURLEnter = [&](TElement*) { ++entered; };
        // An unloaded box does not route this move: no link is entered and Activated stays false.
        // The press further down must work without it.
        t.MoveTo(t.In(1));
        EXPECT_EQ(entered, loaded ? 1 : 0) << loaded;
        EXPECT_EQ(t.Box.Activated, loaded);
        TElement* a = t.ById(1, "a");
        QTest::mousePress(t.Box.viewport(), Qt::LeftButton, {}, t.In(1));
        EXPECT_TRUE(a->Style()->CurrentPC.test(pcActive)) << "the press reached the item";
        QTest::mouseRelease(t.Box.viewport(), Qt::LeftButton, {}, t.In(1));
        EXPECT_FALSE(a->Style()->CurrentPC.test(pcActive));
        // The press takes the pointer to the link, so the click reaches it even where no
        // move was routed.
        EXPECT_EQ(clicked, a) << loaded;
        clicked = nullptr;
        QTest::mouseClick(t.Box.viewport(), Qt::LeftButton, {}, t.In(0));
        EXPECT_EQ(clicked, nullptr) << "plain text is no link";
    }
}

TEST(HtListBox, ALinksTitleShowsAsAHintUnderTheLinkOfItsItem)
{
    TScriptedCursor cursor;
    TShownList t({u"<div style=\"height:50px\">tall</div>"_qs, Link("a", "Go <b>there</b>")});
    const QPoint over = t.In(1);
    const QPoint global = t.Box.viewport()->mapToGlobal(over);
    // The scripted cursor is in screen coordinates and has to be set before the move, since the
    // hint is placed from it and not from the event.
    cursor.Cursor = {global.x(), global.y()};
    t.MoveTo(over);
    THtBalloonHint& hint = t.Box.HtHint();
    ASSERT_TRUE(hint.ShowingHint());
    EXPECT_EQ(hint.Description(), u"Go <b>there</b>"_qs);

    // The link's place in the box's client coordinates: at the top of its item, 51
    // pixels down.
    TElement* a = t.ById(1, "a");
    // The div of 50 px plus the item's extra pixel puts the second item at 51.
    const TPoint place{0, t.Box.ItemRect(1).Top};
    ASSERT_EQ(place.Y, 51);
    TPoint expected;
    CalcHintPos(t.Box.viewport(), a, place, expected);
    EXPECT_EQ(hint.HintPoint(), expected);

    // This is 104 px from the left edge, past the link's 32 px and past the whole text of 72 px.
    t.MoveTo(QPoint(over.x() + 100, over.y()));
    EXPECT_FALSE(hint.ShowingHint());
}

TEST(HtListBox, DocumentsAreFreedWithTheirItemsTheListAndTheStyles)
{
    struct TCase
    {
        const char* Name;
        // Each action removes the document under the mouse, which LastMouseDoc points to at that
        // moment. The pointer must be cleared along with it.
        std::function<void(THtListBox&)> Action;
        int32_t DocsLeft;
    };
    const TCase cases[] = {
        {"delete", [](THtListBox& B) { B.Items().Delete(1); }, 2},
        {"clear", [](THtListBox& B) { B.Clear(); }, 0},
        {"items clear", [](THtListBox& B) { B.Items().Clear(); }, 0},
        {"styles", [](THtListBox& B) { B.SetStyles(TStrings()); }, 0},
    };
    for (const TCase& c : cases) {
        TShownList t({Link("a0"), Link("a1"), Link("a2")});
        ASSERT_EQ(t.Box.Docs().size(), 3u);
        t.MoveTo(t.In(1));
        ASSERT_EQ(t.Box.LastMouseDoc, t.Box.ItemDoc(1));
        c.Action(t.Box);
        EXPECT_EQ(t.Box.LastMouseDoc, nullptr) << c.Name;
        EXPECT_EQ(int32_t(t.Box.Docs().size()), c.DocsLeft) << c.Name;
        // The mouse goes on over what is left, and a leave finds no freed document.
        t.MoveTo(QPoint(5, 5));
        t.Leave();
        t.Grab();
    }
}

TEST(HtListBox, AssigningStylesRebuildsTheDocumentsWithTheNewSheet)
{
    TShownList t({u"<div style=\"height:20px\">one</div>"_qs, u"<div style=\"height:20px\">two</div>"_qs});
    TStrings sheet;
    sheet.SetText(u"div {background:#ff0000}"_qs);
    t.Box.SetStyles(sheet);
    EXPECT_GT(CountRgb(t.Grab(), 0xFF0000), 2 * 150);
    sheet.SetText(u"div {background:#0000ff}"_qs);
    t.Box.SetStyles(sheet);
    // Assigning styles drops the documents at once; the paint that follows builds them anew with
    // the new sheet.
    EXPECT_TRUE(t.Box.Docs().empty());
    const QImage image = t.Grab();
    EXPECT_EQ(CountRgb(image, 0xFF0000), 0);
    EXPECT_GT(CountRgb(image, 0x0000FF), 2 * 150);
    EXPECT_EQ(t.Box.Docs().size(), 2u);
}

TEST(HtListBox, LoadedMeasuresEveryItemAgainAndKeepsTheItemsTheSelectionAndTheTopItem)
{
    // Ten items of 60 px, one written on two lines, in a box 150 px high.
    QStringList texts;
    for (int i = 0; i < 10; ++i)
        texts << (i == 1 ? u"<p id=p>two\nlines</p>"_qs : QStringLiteral("<p id=p>item %1</p>").arg(i));
    TShownList t(texts, false);
    TStrings sheet;
    sheet.SetText(u"p {margin:0; height:60px}"_qs);
    t.Box.SetStyles(sheet);
    t.Grab();
    t.Box.SetItemIndex(1);
    // Item 5 goes to the top so that the two items changed below lie above the visible part.
    t.Box.scrollTo(t.Box.model()->index(5, 0), QAbstractItemView::PositionAtTop);
    t.Grab();
    ASSERT_EQ(t.Box.ItemAtPos({0, 0}, true), 5);
    // Kept to check later that Loaded() reuses this document. A rebuilt one would have lost the
    // CSS added to its element.
    THtDocument* doc = t.Box.ItemDoc(1);
    ASSERT_NE(doc, nullptr);
    // The documents change their height before the box is loaded.
    for (int32_t i : {0, 1}) {
        t.ById(i, "p")->AddCSS(u"height:90px"_qs);
        t.Box.ItemDoc(i)->RecalcStyles();
    }

    t.Box.Loaded();
    t.Grab();
    EXPECT_TRUE(t.Box.Activated);
    // Splitting the texts at line breaks and adding them again would give 11 items.
    ASSERT_EQ(t.Box.Items().Count(), 10) << "an item written on two lines stays one item";
    EXPECT_EQ(t.Box.Items().Strings(1), u"<p id=p>two\nlines</p>"_qs);
    EXPECT_EQ(t.Box.Items().Strings(2), u"<p id=p>item 2</p>"_qs);
    EXPECT_EQ(t.Box.ItemIndex(), 1);
    EXPECT_TRUE(t.Box.Selected(1));
    // Items 0 and 1 grow by 30 px each, so item 5 starts at 2 * 91 + 3 * 61 = 365 instead of 5 *
    // 61 = 305. The scroll position has to follow by those 60 px.
    EXPECT_EQ(t.Box.ItemAtPos({0, 0}, true), 5) << "the top item stays at the top";
    EXPECT_EQ(t.Box.ItemDoc(1), doc);
    EXPECT_EQ(t.Box.Docs().size(), 10u);
    EXPECT_EQ(t.Box.ItemRect(0).Height(), 91) << "measured again";
    EXPECT_EQ(t.Box.ItemRect(1).Height(), 91);
    EXPECT_EQ(t.Box.ItemRect(2).Height(), 61);
}

TEST(HtListBox, EveryElementOfASelectedItemShowsTheHighlightTextColourUntilDeselected)
{
    TShownList t({u"<div style=\"height:40px\">plain <b id=b>bold</b> <i id=i>it</i> <small id=s>small</small> "
                  "<a id=a href=x>link</a> <span id=c style=\"color:#ff0000\">red</span></div>"_qs,
                  u"other"_qs});
    const uint32_t highlightText = ColorToARGB(clHighlightText) & 0xFFFFFF;
    const uint32_t plain = ThemedColorToARGB(&t.Box, t.Box.FontColor()) & 0xFFFFFF;
    ASSERT_NE(highlightText, plain);
    auto colourOf = [&](const char* Id) { return t.ById(0, Id)->Style()->TextColor() & 0xFFFFFF; };
    // Pixels of the item's text in dark (black) and in red.
    auto count = [&](auto Test) {
        // Each count paints the box again, so it sees the selection as it is at the call.
        const QImage image = t.Grab();
        const TRect R = t.Box.ItemRect(0);
        int n = 0;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                n += Test(QColor(image.pixel(x, y)));
        return n;
    };
    // The limits leave some room for blended glyph edges, which are not pure black or red.
    auto dark = [](const QColor& C) { return C.red() < 60 && C.green() < 60 && C.blue() < 60; };
    auto red = [](const QColor& C) { return C.red() > 200 && C.green() < 60 && C.blue() < 60; };

    // The second round selects the item again after its colours were restored, so both the
    // override and the restoring must work repeatedly.
    for (int round = 0; round < 2; ++round) {
        t.Box.SetItemIndex(0);
        EXPECT_EQ(count(dark), 0) << round;
        // Even the span with an inline colour gives way to the highlight text colour while its
        // item is selected.
        EXPECT_EQ(count(red), 0) << round;
        for (const char* id : {"b", "i", "s", "a", "c"}) {
            EXPECT_EQ(colourOf(id), highlightText) << id;
            TElement* e = t.ById(0, id);
            ASSERT_GT(e->Count(), 0) << id;
            // The text inside an element is a child with a style of its own, so changing the
            // element's colour alone would not be enough.
            EXPECT_EQ(e->Element(0)->Style()->TextColor() & 0xFFFFFF, highlightText) << id << " text";
        }

        // Selecting the other item deselects the first, whose elements must then get back their
        // own colours: inherited, the link's, and the inline red.
        t.Box.SetItemIndex(1);
        EXPECT_GT(count(dark), 0) << round;
        EXPECT_GT(count(red), 0) << round;
        for (const char* id : {"b", "i", "s"})
            EXPECT_EQ(colourOf(id), plain) << id;
        EXPECT_NE(colourOf("a"), highlightText) << "the link's own colour";
        EXPECT_EQ(colourOf("c"), 0xFF0000u);
    }
}

} // namespace list_box_test
