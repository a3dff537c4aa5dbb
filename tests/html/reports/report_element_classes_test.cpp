/*
 * Checks which node class the report parser picks for each tag, and when a node learns that its
 * subtree is complete. Tests register a probe class in the process-wide registry, then ask the
 * document for the class of a tag or parse markup and look at the nodes made. The fixture rebuilds
 * the library after each test, so replaced classes and emptied defaults don't reach the next one.
 */
#include "support/qstring_print.h"

#include "html/reports/barcodes/barcode_element.h"
#include "html/reports/adapters/directory_adapter.h"
#include "html/reports/document/report_defaults.h"
#include "html/reports/document/report_document.h"
#include "html/reports/document/report_element_classes.h"
#include "html/reports/reports_library.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace {

// Notes, in AfterParse, how many children it has and when its parse ended.
class TProbeElement : public THTMLNode
{
public:
    // A function-local static list shared by all probes. It holds plain pointers to nodes that
    // belong to a document, so they are good only while that document lives.
    static std::vector<TProbeElement*>& Finished()
    {
        static std::vector<TProbeElement*> finished;
        return finished;
    }

    void AfterParse() override
    {
        ChildrenAtAfterParse = GetCount();
        Finished().push_back(this);
    }

    // Stays -1 until AfterParse has run, which keeps "not called" apart from "no children".
    int32_t ChildrenAtAfterParse = -1;
};

THtmlNodeClass ProbeClass()
{
    return NodeClassOf<TProbeElement>("TProbeElement");
}

// The tests change the process-wide registry; each starts the library afresh afterwards.
class ReportTags : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs before fDocument is destroyed. The list is cleared first so that no pointer
        // outlives the nodes.
        TProbeElement::Finished().clear();
        FinalizeReportsLibrary();
        InitializeReportsLibrary();
    }

    // Asks for the class by tag alone, without parsing or making a node.
    QString ClassName(const QString& Tag) { return QString::fromLatin1(fDocument.GetElementClass(Tag).Name); }

    THtReportDocument fDocument;
};

} // namespace

TEST_F(ReportTags, TagsFindTheirClassesIgnoringCase)
{
    const struct
    {
        const char16_t* tag;
        const char* className;
    } cases[] = {
        {u"barcode", "TBarcodeElement"}, {u"BarCode", "TBarcodeElement"}, {u"div", "THTMLNode"},
        {u"p", "THTMLNode"},             {u"table", "THTMLNode"},         {u"", "THTMLNode"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassName(QString::fromUtf16(c.tag)), QString::fromLatin1(c.className))
            << QString::fromUtf16(c.tag).toStdString();

    fDocument.Parse(QStringLiteral("<BarCode code=\"12\" type=\"code39\"/><div>x</div>"));
    ASSERT_EQ(fDocument.GetCount(), 2);
    EXPECT_NE(dynamic_cast<TBarcodeElement*>(fDocument.Nodes()->GetNode(0)), nullptr);
    const THTMLNode& div = *fDocument.Nodes()->GetNode(1);
    // Compares the exact type, as a dynamic_cast would also accept a class derived from THTMLNode.
    EXPECT_EQ(typeid(div), typeid(THTMLNode));
}

TEST_F(ReportTags, RegisteringAgainReplacesEvenACachedAnswer)
{
    // Looking the tag up before it is registered matters: an answer remembered here must not
    // survive the registration below.
    EXPECT_EQ(ClassName(QStringLiteral("probe")), u"THTMLNode"_qs);
    RegisterReportElementClass(QStringLiteral("Probe"), ProbeClass());
    EXPECT_EQ(ClassName(QStringLiteral("probe")), u"TProbeElement"_qs);
    EXPECT_EQ(ClassName(QStringLiteral("barcode")), u"TBarcodeElement"_qs);
    RegisterReportElementClass(QStringLiteral("barcode"), ProbeClass());
    EXPECT_EQ(ClassName(QStringLiteral("barcode")), u"TProbeElement"_qs);
}

TEST_F(ReportTags, AsteriskCatchesTagsNotRegistered)
{
    // The asterisk is a fallback: a tag with its own class keeps it, and an empty tag still gets
    // the plain node.
    RegisterReportElementClass(QStringLiteral("*"), ProbeClass());
    EXPECT_EQ(ClassName(QStringLiteral("div")), u"TProbeElement"_qs);
    EXPECT_EQ(ClassName(QStringLiteral("barcode")), u"TBarcodeElement"_qs);
    EXPECT_EQ(ClassName(QString()), u"THTMLNode"_qs);
}

TEST_F(ReportTags, AfterParseRunsWhenTheSubtreeIsComplete)
{
    RegisterReportElementClass(QStringLiteral("probe"), ProbeClass());
    fDocument.Parse(QStringLiteral("<probe><b>1</b><probe>2</probe><i>3</i></probe>"));
    const std::vector<TProbeElement*>& finished = TProbeElement::Finished();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0]->Parent(), finished[1]); // the inner one first
    // The inner probe has one child, the text 2. The outer one has three: b, the inner probe and
    // i.
    EXPECT_EQ(finished[0]->ChildrenAtAfterParse, 1);
    EXPECT_EQ(finished[1]->ChildrenAtAfterParse, 3);
    EXPECT_EQ(fDocument.Tag(), u"body"_qs);
}

TEST_F(ReportTags, TheLibrarysEndFreesTheRegistryAndEmptiesTheDefaults)
{
    THtDirectoryAdapter hostAdapter; // the host's: the library's end only forgets it
    DefaultSQLAdapter() = &hostAdapter;
    FinalizeReportsLibrary();
    EXPECT_EQ(ReportElementClasses(), nullptr);
    EXPECT_TRUE(DefaultReportStyle().isEmpty());
    EXPECT_EQ(DefaultSQLAdapter(), nullptr);
    // With no registry a lookup still answers, giving the plain node class.
    EXPECT_EQ(ClassName(QStringLiteral("barcode")), u"THTMLNode"_qs);

    // Starting again after the end has to restore both the style and the built-in tag classes.
    InitializeReportsLibrary();
    EXPECT_EQ(DefaultReportStyle(), ReportStyleSheet());
    EXPECT_EQ(ClassName(QStringLiteral("barcode")), u"TBarcodeElement"_qs);
}
