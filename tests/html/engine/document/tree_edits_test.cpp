// Changes of the tree asked for by a host's handler while layout or painting walks it
// (an image request): they wait for the engine call to return, then take effect in the
// order asked; an error they raise reaches the host.
#include "html/engine/support/document_test_util.h"

#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An image between two blocks; the image is requested during layout, or during painting
// when the document loads images lazily.
const QString Page = u"<div id=a>a</div><img id=i src=\"x.png\"><div id=b>b</div>"_qs;

struct TEditCase
{
    const char* Name;
    std::function<void(THtDocument&)> Edit;
    // What the tree is like once the call that asked for the edit has returned.
    const char* IdsAfter;
};

QString Ids(const THtDocument& Doc)
{
    QStringList ids;
    for (const TElement* e = Doc.NextElement(); e; e = e->NextElement())
        if (!e->Id().isEmpty())
            ids << e->Id();
    return ids.join(u' ');
}

const TEditCase EditCases[] = {
    {"reparse", [](THtDocument& D) { D.Parse(u"<p id=next>next</p>"_qs); }, "next"},
    {"clear", [](THtDocument& D) { D.SetInnerHTML(QString()); }, ""},
    {"inner HTML of the image's sibling",
     [](THtDocument& D) { D.GetElementbyId(u"a"_qs)->SetInnerHTML(u"<span id=s>s</span>"_qs); }, "s i b"},
    {"the image freed", [](THtDocument& D) { D.FreeElement(D.GetElementbyId(u"i"_qs)); }, "a b"},
    {"the next block freed", [](THtDocument& D) { D.FreeElement(D.GetElementbyId(u"b"_qs)); }, "a i"},
    {"a block freed, then the document reparsed",
     [](THtDocument& D) {
         D.FreeElement(D.GetElementbyId(u"a"_qs));
         D.Parse(u"<p id=next>next</p>"_qs);
     },
     "next"},
    {"an inner HTML whose element a later edit frees",
     [](THtDocument& D) {
         TElement* a = D.GetElementbyId(u"a"_qs);
         a->SetInnerHTML(u"<span id=s>s</span>"_qs);
         D.FreeElement(a);
     },
     "i b"},
};

TEST(TreeEdits, EditsFromAnImageRequestDuringLayoutOrPaintingWaitForTheCallToReturn)
{
    for (const bool lazy : {false, true}) {
        for (const TEditCase& c : EditCases) {
            SCOPED_TRACE(testing::Message() << c.Name << (lazy ? " while painting" : " during layout"));
            THtDocument doc;
            doc.LazyImageLoading = lazy;
            doc.Parse(Page);
            int requests = 0;
            QString idsInside;
            doc.OnGetImage = [&](THtDocument*, const QString&, TElement*) {
                if (requests++ == 0) {
                    c.Edit(doc);
                    // The walk under way still has the tree it began with.
                    idsInside = Ids(doc);
                }
                return PngBytes(0xFF0000FF, 20, 10);
            };
            QImage image = WhiteImage(200, 100);
            DrawOn(doc, image, Rect(0, 0, 200, 100));
            EXPECT_EQ(requests, 1);
            EXPECT_EQ(idsInside, u"a i b"_qs);
            EXPECT_EQ(Ids(doc), QString::fromUtf8(c.IdsAfter));
            // The document lays out and paints the changed tree as any other.
            DrawOn(doc, image, Rect(0, 0, 200, 100));
            EXPECT_FALSE(doc.NeedRecalc);
        }
    }
}

TEST(TreeEdits, AnEditFromAPaintOfTheElementItselfWaitsForThePaint)
{
    TTestDocument doc;
    doc.Parse(u"<box id=one x=0 y=0 w=10 h=10 color=#ff0000></box>"
              "<box id=two x=0 y=0 w=10 h=10 color=#00ff00></box>"_qs);
    auto* one = static_cast<TPaintedBox*>(doc.GetElementbyId(u"one"_qs));
    one->OnDraw = [&] { doc.FreeElement(one); };
    QImage image = WhiteImage(50, 50);
    DrawOn(doc, image, Rect(0, 0, 50, 50));
    EXPECT_EQ(Ids(doc), u"two"_qs);
}

// A sheet that cannot be fetched: the host's resolver raises.
const QString FailingPage = u"<link rel=\"stylesheet\" href=\"missing.css\"><p>p</p>"_qs;

THtDocument& FailingResolver(THtDocument& Doc)
{
    Doc.OnGetUrl = [](THtDocument*, const QString& Url, TElement*) -> QString {
        if (Url == u"missing.css")
            throw Exception(u"no such sheet"_qs);
        return {};
    };
    return Doc;
}

// A drawn document whose first paint asks, from its BeforePaint, for the failing page.
struct TFailingReload
{
    TFailingReload()
    {
        Doc.Parse(u"<p>first</p>"_qs);
        FailingResolver(Doc);
        Doc.BeforePaint = [this](TElement*) {
            Doc.BeforePaint = nullptr;
            Doc.Parse(FailingPage);
        };
    }
    void Draw() { DrawOn(Doc, Image, Rect(0, 0, 100, 50)); }

    THtDocument Doc;
    QImage Image = WhiteImage(100, 50);
};

TEST(TreeEdits, AnErrorOfADeferredParseIsRaisedByTheCallThatRanIt)
{
    // Parsed directly, the page's error reaches the host from Parse.
    THtDocument direct;
    EXPECT_THROW(FailingResolver(direct).Parse(FailingPage), Exception);

    TFailingReload t;
    try {
        t.Draw();
        ADD_FAILURE() << "the paint raised nothing";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), u"no such sheet"_qs);
    }
    // Raised once: the next paint is clean.
    EXPECT_NO_THROW(t.Draw());
}

TEST(TreeEdits, AnErrorOfADeferredParseWhoseCallCouldNotRaiseItIsRaisedByTheNextCall)
{
    TFailingReload t;
    {
        // An outer engine entry that ends without raising (as the animation thread's).
        const THtDocument::TEntryScope outer(&t.Doc);
        EXPECT_NO_THROW(t.Draw());
    }
    EXPECT_THROW(t.Doc.Recalc(), Exception);
    EXPECT_NO_THROW(t.Doc.Recalc());
}

} // namespace
