/*
 * Follows a document from its starting state through URL lookup, parsing, style sheets and scripts
 * to layout and animation steps, and checks the engine-wide settings that documents draw on.
 * Handlers set on the document or on the settings record what the engine asks for, and flags such
 * as NeedRecalc and NeedRepaint show what work it considers due. The settings are one object
 * shared by the tests, so a test that changes them holds a TFreshEngineSettings or resets by hand
 * what it set.
 */
#include "html/engine/support/document_test_util.h"
#include "html/engine/support/engine_settings_test_util.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/dom/engine_globals.h"
#include "html/engine/dom/script_adapter.h"
#include "html/markup/graphics/image.h"
#include "html/markup/support/gif_fixture.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

namespace {

TEST(Document, StartsWithTheDocumentDefaults)
{
    THtDocument doc;
    const TElementStyle& s = *doc.Style();
    EXPECT_EQ(s.Display(), dsBlock);
    EXPECT_EQ(s.FontName, u"Times");
    EXPECT_EQ(s.FontSize.fMUnit, muPX);
    EXPECT_EQ(s.FontSize.fValue, 16);
    EXPECT_EQ(doc.Surface->ScaleFactor(), 1.0f);
    EXPECT_EQ(doc.Surface->DPI, 96);
    EXPECT_EQ(doc.Media, cmScreen);
    EXPECT_TRUE(doc.ShowImages && doc.DoubleBuffered && doc.DocumentVisible && doc.NeedRecalc);
    EXPECT_EQ(doc.Opacity, 1.0f);
    // The list holds 0 from the start, before there is any positioned element; other indexes join
    // it as styles are computed.
    EXPECT_EQ(std::vector<int32_t>(doc.fZList.begin(), doc.fZList.end()), std::vector<int32_t>{0});
    // The root is its own container, body and document, so none of the three is null before the
    // first parse.
    EXPECT_EQ(doc.Container, &doc);
    EXPECT_EQ(doc.BodyElement, &doc);
    EXPECT_EQ(doc.Document(), &doc);
    ASSERT_TRUE(doc.OnGetUrl); // the engine-wide resolver
}

TEST(Document, ResolvesUrlsThroughTheEngineWideHandlerUntilTheHostSetsItsOwn)
{
    THtGlobal& global = HtGlobal();
    global.OnGetUrl = [](THtDocument*, const QString& Url, TElement*) { return QStringLiteral("global:") + Url; };
    THtDocument doc;
    EXPECT_EQ(doc.GetURL(QStringLiteral("a"), nullptr), u"global:a");
    doc.OnGetUrl = [](THtDocument*, const QString& Url, TElement*) { return QStringLiteral("own:") + Url; };
    EXPECT_EQ(doc.GetURL(QStringLiteral("a"), nullptr), u"own:a");
    // Clearing the document's handler does not bring back the engine-wide one, which is still set
    // at this point: the answer is empty.
    doc.OnGetUrl = nullptr;
    EXPECT_EQ(doc.GetURL(QStringLiteral("a"), nullptr), u"");
    global.OnGetUrl = nullptr;
    // With no engine-wide handler a new document can still be asked, and answers with an empty
    // string.
    EXPECT_EQ(THtDocument().GetURL(QStringLiteral("a"), nullptr), u"");
}

TEST(Document, ParseReplacesTheTreeAndNamesAnUntaggedRootBody)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<p>one</p><p>two</p>"));
    EXPECT_EQ(Tree(doc), "p('one') p('two')");
    EXPECT_EQ(doc.Tag(), u"body");
    doc.Parse(QString());
    // Empty markup removes the old children but leaves the root its body tag.
    EXPECT_EQ(doc.Count(), 0);
    EXPECT_EQ(doc.Tag(), u"body");
    // Numbering starts again with every parse.
    doc.Parse(QStringLiteral("<i>x</i>"));
    // The root has 0 and its first child 1, although the first parse had already numbered
    // elements.
    EXPECT_EQ(doc.Element(0)->Index, TCurrency(1));
    EXPECT_EQ(doc.Index, TCurrency(0));
}

TEST(Document, FetchesEachImportOnceAndNotTheImportsOfImportedSheets)
{
    QStringList fetched;
    THtDocument doc;
    doc.OnGetUrl = [&](THtDocument*, const QString& Url, TElement* Element) {
        // A style sheet is fetched for the document as a whole, so the handler gets no element.
        EXPECT_EQ(Element, nullptr);
        fetched << Url;
        if (Url == u"a.css")
            return QStringLiteral("@import \"nested.css\"; .from-a { color: red }");
        if (Url == u"b.css")
            return QStringLiteral(".from-b { color: blue }");
        return QString();
    };
    // a.css is named twice, once as url() and once as a string; both forms must count as the same
    // sheet for it to be fetched once.
    const QString html = QStringLiteral("<style>@import url(a.css); @import \"b.css\"; @import \"a.css\";</style><p>x</p>");
    doc.Parse(html);
    EXPECT_EQ(fetched, (QStringList{"a.css", "b.css"}));
    EXPECT_NE(doc.Styles->Classes.FindList(u"from-a"), nullptr);
    EXPECT_NE(doc.Styles->Classes.FindList(u"from-b"), nullptr);
    // A second parse keeps the rules and fetches nothing again.
    doc.Parse(html);
    EXPECT_EQ(fetched, (QStringList{"a.css", "b.css"}));
    EXPECT_NE(doc.Styles->Classes.FindList(u"from-a"), nullptr);
}

TEST(Document, ComputesStylesFromEverySheetAfterParsing)
{
    const TFreshEngineSettings fresh;
    THtGlobal& global = HtGlobal();
    global.Styles() << QStringLiteral(".engine-wide { text-decoration: underline }");
    THtDocument doc;
    doc.OnGetUrl = [](THtDocument*, const QString& Url, TElement*) {
        return Url == u"i.css" ? QStringLiteral("em { color: #0000ff }") : QString();
    };
    // Each property checked below is set by a different sheet, so a failing line tells which sheet
    // was not applied. The z-indexes are given as 5, then 2, to show that the list sorts them.
    doc.Parse(QStringLiteral("<style>@import 'i.css'; p { color: #ff0000 }</style>"
                             "<p>a</p><div><em class=engine-wide>b</em></div>"
                             "<b style='position: absolute; z-index: 5'></b><b style='position: absolute; z-index: 2'></b>"));
    const TElement* p = Find(doc, u"p");
    const TElement* div = Find(doc, u"div");
    const TElement* em = Find(doc, u"em");
    // Text colours come back with the alpha byte in front, so #ff0000 reads as 0xFFFF0000.
    EXPECT_EQ(p->Style()->TextColor(), 0xFFFF0000u);     // the page's sheet
    EXPECT_EQ(div->Style()->Display(), dsBlock);          // the default sheet
    EXPECT_EQ(em->Style()->TextColor(), 0xFF0000FFu);    // the imported sheet
    EXPECT_TRUE(em->Style()->TextStyle.Contains(fsUnderline)); // the engine-wide sheet
    EXPECT_TRUE(p->StyleCalculated());
    EXPECT_EQ(std::vector<int32_t>(doc.fZList.begin(), doc.fZList.end()), (std::vector<int32_t>{0, 2, 5}));
    EXPECT_EQ(doc.Style()->Display(), dsBlock);
}

TEST(Document, CompilesScriptsAfterParsing)
{
    struct TRecordingAdapter : THtScriptAdapter
    {
        void AddScript(const QString& Script, const QString&) override { log << QStringLiteral("add ") + Script; }
        void Compile() override { log << QStringLiteral("compile"); }
        QStringList log;
    };
    TRecordingAdapter* adapter = nullptr;
    THtGlobal& global = HtGlobal();
    const CHtScriptAdapter saved = global.ScriptAdapterClass;
    // Documents make their adapter through this factory. The raw pointer is kept because ownership
    // passes to the caller, and it may be read only while that document lives.
    global.ScriptAdapterClass = [&] {
        auto made = std::make_unique<TRecordingAdapter>();
        adapter = made.get();
        return made;
    };
    THtDocument doc;
    doc.Parse(QStringLiteral("<script>a</script><p>x</p><script>b</script>"));
    ASSERT_NE(adapter, nullptr);
    // Both scripts are handed over in document order before a single compile, rather than one
    // compile for each script.
    EXPECT_EQ(adapter->log, (QStringList{"add a", "add b", "compile"}));

    // Without an adapter kind scripts are dropped.
    global.ScriptAdapterClass = nullptr;
    THtDocument plain;
    plain.Parse(QStringLiteral("<script>a</script>"));
    EXPECT_EQ(plain.ScriptAdapter(), nullptr);
    global.ScriptAdapterClass = saved;
}

TEST(Document, LayoutTakesTheClientWidthFromTheVisiblePartOfTheHostRectangle)
{
    struct Case
    {
        TRect drawRect;
        int32_t fixedWidth;
        int32_t clientWidth;
    };
    // With the left edge at -50 the hidden 50 pixels do not count, so the width is 400 and not
    // 450. With the left edge at 20 it is 400 - 20 = 380, and a fixed width of 250 overrides that.
    for (const Case& c : {Case{{-50, 0, 400, 300}, 0, 400}, Case{{20, 0, 400, 300}, 0, 380},
                          Case{{20, 0, 400, 300}, 250, 250}}) {
        THtDocument doc;
        doc.DrawRect = c.drawRect;
        doc.CalcSize(c.fixedWidth);
        EXPECT_EQ(doc.ClientWidth, c.clientWidth);
        EXPECT_EQ(doc.ClientHeight, 300);
        EXPECT_EQ(doc.OuterRect, Rect(0, 0, c.clientWidth, 300));
        // The offset keeps the left edge as given, even when negative, while the root's own
        // rectangle starts at 0.
        EXPECT_EQ(doc.DocOffsetX, c.drawRect.Left);
        EXPECT_FALSE(doc.NeedRecalc);
        EXPECT_TRUE(doc.NeedRepaint);
    }
}

TEST(Document, LayoutGivesTheRootItsBoxesAndReportsOnlyAChangeOfHeight)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<p>x</p>"));
    int32_t changes = 0;
    doc.OnSizeChanged = [&](TElement* Sender) {
        EXPECT_EQ(Sender, &doc);
        ++changes;
    };
    // Sides are numbered from the top: 0 is the top, 2 the bottom and 3 the left, as the
    // rectangles and heights below bear out.
    doc.Style()->NeedBox().Padding[0].SetMeasureValue(10);
    doc.Style()->NeedBox().Margin[3].SetMeasureValue(4);
    doc.DrawRect = Rect(0, 0, 200, 100);
    doc.Recalc();
    EXPECT_EQ(changes, 1);
    const int32_t height = doc.CalcHeight; // the padding and the laid-out paragraph
    // The height of the paragraph depends on the font, so only the padding is taken as a lower
    // bound.
    EXPECT_GT(height, 10);
    // The left margin of 4 moves the border box in, the top padding of 10 then lowers the inner
    // box, and the inner width is 200 - 4 = 196.
    EXPECT_EQ(doc.BorderRect, Rect(4, 0, 200, 100));
    EXPECT_EQ(doc.InnerRect, Rect(4, 10, 200, 100));
    EXPECT_EQ(doc.InnerWidth, 196);

    doc.DrawRect = Rect(0, 0, 300, 100); // only wider
    doc.Recalc();
    EXPECT_EQ(changes, 1);
    doc.Style()->NeedBox().Padding[2].SetMeasureValue(5); // taller content
    doc.Recalc();
    EXPECT_EQ(changes, 2);
    // The bottom padding adds just its own 5, since the one short line is as high at width 300 as
    // at 200.
    EXPECT_EQ(doc.CalcHeight, height + 5);
}

// An animation that moves for a given number of steps and then ends.
struct TCountedAnimation : TAbstractAnimation
{
    bool Active() const override { return StepsLeft > 0; }
    // The count drops only while it is positive, so it stops at 0. Starting from 1, the first call
    // returns true and leaves 0, and the second returns false, which is how the end is reported.
    bool NextStep(int32_t) override { return StepsLeft > 0 && StepsLeft-- > 0; }
    bool Same(const TAbstractAnimation*) const override { return false; }
    int32_t StepsLeft = 1;
};

TEST(Document, AnimationStepsMarkWhatMustBeDoneAgain)
{
    THtDocument doc;
    doc.OnGetImage = [](THtDocument*, const QString&, TElement*) { return MakeGif({10, 20}); };
    doc.Parse(QStringLiteral("<p>x</p>"));
    TElement* p = doc.Element(0);
    // Clears every mark, so that those found later come from the next step alone. The cached
    // rectangle is made non-empty because only then can its reset be seen.
    auto quiet = [&doc] {
        doc.NeedRecalc = doc.NeedRepaint = false;
        doc.SetChanged(false);
        doc.CachedDrawRect = Rect(0, 0, 5, 5);
    };
    quiet();
    doc.Animate(10);
    EXPECT_FALSE(doc.NeedRepaint || doc.NeedRecalc);

    auto restyle = std::make_unique<TCountedAnimation>();
    restyle->Element = p;
    restyle->ChangeStyle = true;
    doc.Animations.AddAnimation(std::move(restyle));
    // Adding an animation is enough to subscribe the document; the test makes no call for it.
    EXPECT_TRUE(doc.SubscribedtoAnimation);
    doc.Animate(10); // a step that changes style: restyle and repaint
    EXPECT_TRUE(doc.NeedRepaint && doc.Changed());
    EXPECT_FALSE(doc.NeedRecalc);
    // Only the style of the animated element is dropped for recomputing; layout is not asked for
    // until the animation ends.
    EXPECT_FALSE(p->StyleCalculated());
    EXPECT_EQ(doc.CachedDrawRect, TRect());
    quiet();
    doc.Animate(10); // the animation ends: it goes, and layout is redone
    EXPECT_TRUE(doc.NeedRepaint && doc.NeedRecalc);
    EXPECT_EQ(doc.Animations.Count(), 0);

    // Animated images of the cache move on by their frame delays.
    THtImage* gif = doc.GetImage(QStringLiteral("a.gif"), p);
    ASSERT_TRUE(gif->Animated());
    // The page has no image element, so the test raises the flag itself.
    doc.SetFlag(efHasAnimatedImages, true);
    quiet();
    // GIF delays are in hundredths of a second, so the first frame, with 10, lasts 100 ms. The
    // first 50 ms change nothing, and the second 50 ms bring frame 1, which needs a repaint but no
    // layout.
    doc.Animate(50);
    EXPECT_FALSE(doc.NeedRepaint);
    doc.Animate(50);
    EXPECT_TRUE(doc.NeedRepaint);
    EXPECT_FALSE(doc.NeedRecalc);
    EXPECT_EQ(gif->CurrentFrame(), 1);
}

TEST(Document, ZListKeepsEachIndexOnceInSignedOrder)
{
    THtZList list;
    // Both ends of the 32-bit range are included because a comparison by subtraction would
    // overflow on them and break the order. The lowest is written as a difference since its digits
    // alone do not fit an int. The second 3 must not be listed twice.
    for (int32_t z : {3, -1, 0, 2147483647, -2147483647 - 1, 3, -7})
        list.Add(z);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.end()),
              (std::vector<int32_t>{-2147483647 - 1, -7, -1, 0, 3, 2147483647}));
    // Add reports whether the index was new.
    EXPECT_FALSE(list.Add(-7));
    EXPECT_TRUE(list.Contains(-1));
    EXPECT_FALSE(list.Contains(1));
}

TEST(EngineGlobals, AllowsOnlyOneSettingsObject)
{
    // The first call makes sure that the one object exists, so that the constructor below has
    // something to refuse.
    THtGlobal& global = HtGlobal();
    EXPECT_EQ(&HtGlobal(), &global);
    try {
        THtGlobal second;
        FAIL() << "a second settings object was made";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Only single instance of THtGlobal is allowed");
    }
    // The refused construction must leave the existing object in place.
    EXPECT_EQ(&HtGlobal(), &global);
}

TEST(EngineGlobals, ParsesEachStyleLineOnceAndOnlyNewDocumentsSeeLaterLines)
{
    const TFreshEngineSettings fresh;
    THtGlobal& global = HtGlobal();
    // A selector split over two lines: the lines are read as separate lines (a class,
    // then a descendant), the first batch and later ones alike; run together they would
    // make one compound filed under ".gl-first-ap".
    global.Styles() << QStringLiteral(".gl-first-a") << QStringLiteral("p.gl-first-b { color: red }");
    THtDocument early;
    EXPECT_NE(early.Styles->Classes.FindList(u"gl-first-b"), nullptr);
    const int32_t sections = global.StyleSheet()->Sections().Count();
    EXPECT_EQ(global.StyleSheet()->Sections().Count(), sections); // nothing new, nothing parsed

    global.Styles() << QStringLiteral(".gl-later-a") << QStringLiteral("p.gl-later-b { color: red }");
    // This document is made before the sheet is asked for again, so finding the later class in it
    // shows that making a document takes in the added lines.
    THtDocument late;
    THtStyleSheet* sheet = global.StyleSheet();
    // The two new lines form one rule, so the count grows by one and not by two; a rise of more
    // would mean that the older lines were parsed again.
    EXPECT_EQ(sheet->Sections().Count(), sections + 1);
    ASSERT_NE(sheet->Classes.FindList(u"gl-later-b"), nullptr);
    EXPECT_NE(late.Styles->Classes.FindList(u"gl-later-b"), nullptr);
    EXPECT_EQ(early.Styles->Classes.FindList(u"gl-later-b"), nullptr);
    // The document files the engine-wide rules without copying them.
    EXPECT_EQ(late.Styles->Sections().Count(), 0);
}

} // namespace
