// The "Text flow" page: its video links on the recording stand-in for the video library,
// the marked section, and the timed large document.
#include "support/demo_test_util.h"

#include "html/controls/support/video_test_util.h"
#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/element.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

namespace {

std::vector<TElement*> ElementsOf(THtDocument* Doc, const char* Tag)
{
    std::vector<TElement*> found;
    for (TElement* e = Doc->NextElement(); e; e = e->NextElement())
        if (e->Tag() == QLatin1String(Tag))
            found.push_back(e);
    return found;
}

class TextFlowPageTest : public DemoWindowTest
{
protected:
    void SetUp() override
    {
        DemoWindowTest::SetUp();
        Form->resize(1000, 700);
        Form->show();
        Form->PageControl1->setCurrentWidget(Form->TextFlowSheet);
        Form->HtPanel1->grab(); // lays the page out: the video makes its window
    }
    void TearDown() override
    {
        DemoWindowTest::TearDown(); // the video releases its player while the library is loaded
        Vlc.reset();
    }

    THtDocument* Doc() { return Form->HtPanel1->Doc(); }
    // A click on the page's link to Href, as the panel reports it.
    void ClickLink(const QString& Href)
    {
        for (TElement* link : ElementsOf(Doc(), "a"))
            if (link->Content() == Href) {
                ASSERT_TRUE(Form->HtPanel1->OnUrlClick);
                Form->HtPanel1->OnUrlClick(link);
                return;
            }
        FAIL() << "no link to " << Href.toStdString();
    }
    TElement* Tools()
    {
        std::vector<TElement*> found;
        Doc()->GetElementsbyAttr(QStringLiteral("sectionid"), QStringLiteral("tools"), found);
        return found.empty() ? nullptr : found.front();
    }

    std::unique_ptr<TVLCFolder> Vlc = std::make_unique<TVLCFolder>();
};

TEST_F(TextFlowPageTest, VideoLinksPlayPauseAndStopTheVideoAndTheToolsLoseTheirZoom)
{
    auto* video = dynamic_cast<TVideoElement*>(Doc()->GetElementbyId("shrek"));
    ASSERT_NE(video, nullptr);
    ASSERT_NE(Tools(), nullptr);
    EXPECT_TRUE(Tools()->HasClass(u"leftnavzoom"));

    // Without the library the start is refused, and said so.
    {
        TCapturedWarnings warnings;
        ClickLink("vstart");
        EXPECT_FALSE(video->Playing);
        EXPECT_FALSE(warnings.Texts().filter(VLCLibraryFileName).isEmpty()) << warnings.Texts().join('\n').toStdString();
    }
    EXPECT_FALSE(Tools()->HasClass(u"leftnavzoom"));

    Vlc->Install();
    ClickLink("vstart");
    EXPECT_TRUE(video->Playing);
    const qsizetype started = Vlc->Calls().size();
    ClickLink("vpause");
    ClickLink("vstop");
    EXPECT_FALSE(video->Playing);
    EXPECT_EQ(Vlc->Calls().mid(started),
              (QStringList{"libvlc_media_player_pause p1", "libvlc_media_player_stop p1"}));
}

TEST_F(TextFlowPageTest, LinksOfAPageWithoutAVideoOrToolsChangeNothing)
{
    // An element of the video's id that is no video, and no marked section.
    Form->FlowEditor->setPlainText("<div id=shrek>not a video</div><a href=vstart>start</a> <a href=vstop>stop</a>"
                                   " <a href=vpause>pause</a> <p class=leftnavzoom>kept</p>");
    Form->Button6Click();
    for (const char* link : {"vstart", "vpause", "vstop"})
        ClickLink(link);
    const std::vector<TElement*> kept = ElementsOf(Doc(), "p");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0]->HasClass(u"leftnavzoom"));
    EXPECT_TRUE(Vlc->Calls().isEmpty());
}

TEST_F(TextFlowPageTest, LargeDocumentIsAppliedAndTheCaptionShowsTheMeanOfFiveApplications)
{
    EXPECT_GT(Form->CSSDocStorage.size(), 900000);
    // The stored document stands in for a small one: the timing is the clock's.
    Form->CSSDocStorage = "<h1 id=big>Large</h1>";
    int calls = 0;
    Form->TickCount = [&] { return calls++ == 0 ? int64_t(5000) : int64_t(5000 + 538); };
    Form->Button11Click();
    EXPECT_EQ(Form->Button11->text(), "107");
    EXPECT_EQ(Form->FlowEditor->toPlainText(), "<h1 id=big>Large</h1>");
    EXPECT_NE(Doc()->GetElementbyId("big"), nullptr);
    EXPECT_EQ(calls, 2);
}

TEST_F(TextFlowPageTest, ElementTreeStaysEmpty)
{
    EXPECT_EQ(Form->DOMTree->topLevelItemCount(), 0);
}

} // namespace
