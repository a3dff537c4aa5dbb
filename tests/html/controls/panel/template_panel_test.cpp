// Comments of a template panel's document that ask OnGetParam for HTML.
#include "html/controls/panel/templated_doc.h"
#include "html/controls/support/panel_test_util.h"

#include "html/engine/style/element_style.h"

#include <gtest/gtest.h>

namespace {

// Gives a template panel pages with comments and a handler that answers in HTML, then inspects the
// resulting element tree. The constructor installs the handler before any text is set, and Show
// sets the text, paints once and returns the panel's document. One test checks where an answer
// lands, the other that self-repeating answers come to an end.
struct TTemplateShown
{
    explicit TTemplateShown(THtGetParamEvent Answer)
    {
        Panel.resize(300, 200);
        Panel.SetOnGetParam(std::move(Answer));
        Panel.show();
    }
    THtDocument& Show(const QString& Html)
    {
        Panel.HTML().SetText(Html);
        Panel.Viewport()->grab();
        return *Panel.Doc();
    }
    int Count(const char* Tag)
    {
        // Starts at the document and follows NextElement until it gives null; each matching tag
        // adds 1.
        int n = 0;
        for (TElement* e = Panel.Doc(); e; e = e->NextElement())
            n += e->Tag() == QString::fromUtf8(Tag);
        return n;
    }

    // Comes before the panel, so it is in place when the panel is built and outlives it.
    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    THtTemplatePanel Panel;
};

} // namespace

TEST(TemplatePanel, AnAnswerStandsWhereItsCommentStood)
{
    QStringList asked;
    TTemplateShown t([&](TElement* E, const QString& Param) {
        asked << Param;
        EXPECT_TRUE(dynamic_cast<TTemplatedComment*>(E));
        return Param == u"x"_qs ? u"<b id=w>word</b>"_qs : QString();
    });
    THtDocument& doc = t.Show(u"<p id=p>a<!--#x-->c<!--#none--><!--plain--></p>"_qs);
    ASSERT_NE(dynamic_cast<TTemplatedDoc*>(&doc), nullptr);
    // Names arrive in page order without their #, and the plain comment asks nothing.
    EXPECT_EQ(asked, (QStringList{u"x"_qs, u"none"_qs}));
    TElement* p = doc.GetElementbyId(u"p"_qs);
    // a, the comment, its answer, c, the comment with an empty answer, the plain one.
    EXPECT_EQ(p->Count(), 6);
    TElement* word = doc.GetElementbyId(u"w"_qs);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->Parent(), p);
    EXPECT_EQ(word->Previous()->Tag(), u"!"_qs) << "right after its comment, which stays";
    EXPECT_TRUE(word->Style()->TextStyle.Contains(fsBold));
    // Counting from 0, element 4 is the #none comment, so its neighbour must be the plain one.
    EXPECT_EQ(p->Element(4)->Next()->Content(), u"plain"_qs) << "nothing for the empty answer";
    EXPECT_EQ(p->TagType, htIdent) << "the parent keeps its kind";
}

TEST(TemplatePanel, AnAnswerThatNamesItselfEndsThirtyTwoLevelsDeep)
{
    TTemplateShown t([](TElement*, const QString&) { return u"<i>x</i><!--#again-->"_qs; });
    t.Show(u"<div><!--#again--></div><p>after</p>"_qs);
    // Each answer holds one i and one further comment, so the number of i elements equals the
    // levels expanded.
    EXPECT_EQ(t.Count("i"), TTemplatedComment::MaxDepth);
    EXPECT_EQ(t.Count("p"), 1) << "the rest of the page is read";
}
