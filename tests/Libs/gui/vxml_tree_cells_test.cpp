// Cell texts: the number and date formats of the column hints, the default patterns of
// typed columns, red negatives, format templates; hints, image indexes and the row of a
// node.
#include "Libs/gui/support/grid_test_util.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"

#include <gtest/gtest.h>

namespace {

// The expected texts are built as Red + formatted number + EndRed and compared whole, so the
// quotes and the case of this tag must match the grid's output exactly.
const QString Red = QStringLiteral("<font color=\"red\">");
const QString EndRed = QStringLiteral("</font>");

// A grid of typed columns from a packet: A float, I integer, S timestamp, D date, T text.
struct TTypedGrid : TShownGrid
{
    explicit TTypedGrid(const QString& Rows)
        : Data(Packet(QStringLiteral("<FIELD name=\"A\" sqltype=\"double precision\"/>"
                                     "<FIELD name=\"I\" sqltype=\"integer\"/>"
                                     "<FIELD name=\"S\" sqltype=\"timestamp\"/>"
                                     "<FIELD name=\"D\" sqltype=\"date\"/>"
                                     "<FIELD name=\"T\" sqltype=\"varchar(20)\"/>"),
                      Rows))
    {
        Grid.AssignDatapacket(Data.get());
    }
    // Hides TShownGrid::Column, which lists an attribute of the rows; on a TTypedGrid the plain
    // name gives the column object.
    TVirtualTreeColumn* Column(int Index) { return Grid.Header().Columns()[Index]; }
    // Goes through GetText, so the result carries the number format, the red markup, the template
    // and the text event; XMLText gives the text without the event.
    QString Text(int Row, int Column) { return Grid.GetText(Top(Row), Column); }

    // A member of the derived struct, so it is destroyed before Grid in the base: the rows go
    // while the grid still shows them, and the grid has to let go of them by itself.
    std::unique_ptr<TXMLNode> Data;
};

} // namespace

TEST(VXMLTreeCells, TypedColumnsTakeTheDefaultPatterns)
{
    TTypedGrid t(QStringLiteral("<R A=\"1234.5\" I=\"1234567\" T=\"1234.5\"/><R A=\"0.126\" I=\"7\"/>"));
    // Compared with FormatFloat because the pattern can leave blanks in front of a short number;
    // the next line needs trimmed() to get at the digits.
    EXPECT_EQ(t.Text(0, 0), FormatFloat(QStringLiteral("# ### ###.##"), 1234.5));
    EXPECT_EQ(t.Text(0, 0).trimmed(), u"1 234.5");
    EXPECT_EQ(t.Text(1, 0), FormatFloat(QStringLiteral("# ### ###.##"), 0.126));
    // 0.126 is rounded to two decimals, .13. Just the end is compared, which leaves open what
    // stands before the point.
    EXPECT_TRUE(t.Text(1, 0).endsWith(QStringLiteral(".13")));
    EXPECT_EQ(t.Text(0, 1), FormatFloat(QStringLiteral("# ### ###"), 1234567));
    // Seven digits fill the seven places of the pattern, so this text needs no trimming, unlike
    // the 7 below.
    EXPECT_EQ(t.Text(0, 1), u"1 234 567");
    EXPECT_EQ(t.Text(1, 1).trimmed(), u"7");
    // A text column shows its text.
    EXPECT_EQ(t.Text(0, 4), u"1234.5");
}

TEST(VXMLTreeCells, NegativeNumbersAreRed)
{
    TTypedGrid t(QStringLiteral("<R A=\"-5\" I=\"-12\"/><R A=\"-0,25\"/>"));
    EXPECT_EQ(t.Text(0, 0), Red + FormatFloat(QStringLiteral("# ### ###.##"), -5) + EndRed);
    // Guards the line above, which would also hold if FormatFloat gave an empty text on both
    // sides.
    EXPECT_TRUE(t.Text(0, 0).contains(u'5'));
    EXPECT_EQ(t.Text(0, 1), Red + FormatFloat(QStringLiteral("# ### ###"), -12) + EndRed);
    // The tolerant reading takes a comma as the decimal separator.
    EXPECT_EQ(t.Text(1, 0), Red + FormatFloat(QStringLiteral("# ### ###.##"), -0.25) + EndRed);
}

TEST(VXMLTreeCells, TheHintsFormatWinsOverTheDefault)
{
    TTypedGrid t(QStringLiteral("<R A=\"1234.5\" I=\"42\" T=\"3.14159\"/>"));
    // A hint is the field name followed by its format in parentheses. The default pattern of the
    // type applies when the parentheses are missing.
    t.Column(0)->SetHint(QStringLiteral("A(0.000)"));
    t.Column(1)->SetHint(QStringLiteral("I(000000)"));
    t.Column(4)->SetHint(QStringLiteral("T(#0.0)"));
    // The format in parentheses must not become part of the field name, or the cell would look for
    // an attribute called A(0.000).
    EXPECT_EQ(t.Grid.FieldName(0), u"A");
    // The zeros of the format are forced places: 1234.5 gets three decimals, and 42 below is
    // filled up to six digits.
    EXPECT_EQ(t.Text(0, 0), u"1234.500");
    EXPECT_EQ(t.Text(0, 1), u"000042");
    // A text column with a number format is formatted as a number too.
    EXPECT_EQ(t.Text(0, 4), u"3.1");
}

TEST(VXMLTreeCells, DateTimeColumnsFormatTheirValues)
{
    TTypedGrid t(QStringLiteral("<R S=\"05.03.2014 07:08:09\"/><R S=\"not a date\"/><R/>"));
    t.Column(2)->SetHint(QStringLiteral("S(yyyy-mm-dd hh:nn)"));
    // The day comes first in the source, so 05.03 is 5 March. In the format mm is the month and nn
    // the minutes; the seconds are dropped.
    EXPECT_EQ(t.Text(0, 2), u"2014-03-05 07:08");
    // A conversion error leaves the text as it was.
    EXPECT_EQ(t.Text(1, 2), u"not a date");
    // A row without the attribute stays empty instead of showing some date for a missing value.
    EXPECT_EQ(t.Text(2, 2), u"");
    // Without a format the text stays.
    t.Column(2)->SetHint(QStringLiteral("S"));
    // Numeric columns fall back on a default pattern here; a timestamp column does not.
    EXPECT_EQ(t.Text(0, 2), u"05.03.2014 07:08:09");
}

TEST(VXMLTreeCells, TemplatesComeLast)
{
    // UNIT is an attribute of the row without a column of its own: placeholders read the row, not
    // the columns.
    TTypedGrid t(QStringLiteral("<R A=\"5\" T=\"text\" UNIT=\"kg\"/>"));
    TVirtualTreeColumn* text = t.Column(4);
    text->SetFormatTemplate(QStringLiteral("#%"));
    EXPECT_EQ(t.Text(0, 4), u"text%");
    // A doubled # stands for one literal #, and the single one takes the cell's text, so "## #"
    // gives "# text".
    text->SetFormatTemplate(QStringLiteral("## #"));
    EXPECT_EQ(t.Text(0, 4), u"# text");
    text->SetFormatTemplate(QStringLiteral("# @UNIT@"));
    EXPECT_EQ(t.Text(0, 4), u"text kg");
    // A placeholder of an attribute the row lacks disappears, the text between the "@"
    // with it; a lone "@" stays.
    text->SetFormatTemplate(QStringLiteral("[@NOPE@]# @ home"));
    // The placeholder between the brackets vanishes and leaves "[]", # becomes "text", and the
    // last @ has no partner to close it.
    EXPECT_EQ(t.Text(0, 4), u"[]text @ home");
    // After the number format.
    t.Column(0)->SetHint(QStringLiteral("A(0.0)"));
    t.Column(0)->SetFormatTemplate(QStringLiteral("# @UNIT@"));
    // The hint's format turns 5 into 5.0 first; the template then wraps that result and adds the
    // unit.
    EXPECT_EQ(t.Text(0, 0), u"5.0 kg");
}

TEST(VXMLTreeCells, TheBaseTextEventFollowsAndNegativeColumnsShowNothing)
{
    TTypedGrid t(QStringLiteral("<R T=\"text\"/>"));
    int calls = 0;
    // The handler appends to Text, so "text!" proves that it receives the finished cell text and
    // that its change is what the caller gets.
    t.Grid.OnGetText = [&](TVirtualStringTree*, TVirtualNode*, int32_t Column, QString& Text) {
        ++calls;
        Text += QStringLiteral("!");
    };
    EXPECT_EQ(t.Text(0, 4), u"text!");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.Grid.GetText(t.Top(0), NoColumn), u"");
    // Still 1: for NoColumn the grid answers with an empty text without raising the event.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.Grid.XMLText(t.Top(0), NoColumn), u"");
    // XMLText skips the event, hence no "!" although the handler is still set.
    EXPECT_EQ(t.Grid.XMLText(t.Top(0), 4), u"text");
}

TEST(VXMLTreeCells, HintsComeFromTheRowsHintAttribute)
{
    TShownGrid t;
    // The first hint carries a format on purpose: the attribute looked up must be NAME_HINT, made
    // from the field name alone.
    t.Grid.XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"NAME(0.0)\" WIDTH=\"100\"/><C HINT=\"CITY\" WIDTH=\"100\"/></HEADER>"));
    const auto rows = TXMLNode::CreateDoc(QStringLiteral(
        "<ROWDATA><R NAME=\"one\" NAME_HINT=\"&lt;b>the first&lt;/b>\" CITY=\"Tver\"/></ROWDATA>"));
    // The rows stay with the unique_ptr here. A parentless row set loaded with nullptr as the
    // parent node would pass to the grid.
    t.Grid.LoadfromXML(rows.get(), t.Grid.RootNode());
    EXPECT_EQ(t.Grid.GetHintText(t.Top(0), 0), u"<b>the first</b>");
    // Without one, the base's hint.
    EXPECT_EQ(t.Grid.GetHintText(t.Top(0), 1), u"");
    t.Grid.OnGetHint = [](TVirtualStringTree*, TVirtualNode*, int32_t Column) {
        return QStringLiteral("base %1").arg(Column);
    };
    EXPECT_EQ(t.Grid.GetHintText(t.Top(0), 1), u"base 1");
    // The row's own hint still wins now that the base has an answer for the column.
    EXPECT_EQ(t.Grid.GetHintText(t.Top(0), 0), u"<b>the first</b>");
}

TEST(VXMLTreeCells, TheFirstColumnsImageComesFromIndexAttr)
{
    TShownGrid t;
    t.Grid.XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"A\" WIDTH=\"100\"/><C HINT=\"B\" WIDTH=\"100\"/></HEADER>"));
    const auto rows = TXMLNode::CreateDoc(
        QStringLiteral("<ROWDATA><R IMG=\"3\"/><R/><R IMG=\"three\"/></ROWDATA>"));
    t.Grid.LoadfromXML(rows.get(), t.Grid.RootNode());
    // 9 marks an answer of the base; it differs from the 3 in the first row and from the 0 given
    // for unusable values.
    t.Grid.OnGetImageIndex = [](TVirtualStringTree*, TVirtualNode*, TVTImageKind, int32_t, int32_t& Index) {
        Index = 9;
    };
    // Without IndexAttr the base decides.
    EXPECT_EQ(t.Grid.GetImageIndex(t.Top(0), ikNormal, 0), 9);
    t.Grid.IndexAttr = QStringLiteral("IMG");
    for (const TVTImageKind kind : {ikNormal, ikSelected, ikState, ikOverlay})
        EXPECT_EQ(t.Grid.GetImageIndex(t.Top(0), kind, 0), 3);
    // With IndexAttr set, column 0 no longer asks the base: a missing or unreadable number gives
    // 0, not the handler's 9.
    EXPECT_EQ(t.Grid.GetImageIndex(t.Top(1), ikNormal, 0), 0) << "empty";
    EXPECT_EQ(t.Grid.GetImageIndex(t.Top(2), ikNormal, 0), 0) << "no number";
    EXPECT_EQ(t.Grid.GetImageIndex(t.Top(0), ikNormal, 1), 9) << "other columns";
    // IndexAttr is published.
    EXPECT_TRUE(t.Grid.SetPropertyText(QStringLiteral("indexattr"), QStringLiteral("ICON")));
    // The property was named in lower case above, so published names are matched without regard to
    // case.
    EXPECT_EQ(t.Grid.IndexAttr, u"ICON");
}

TEST(VXMLTreeCells, TheRowOfANode)
{
    TShownGrid t;
    t.Grid.XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"A\" WIDTH=\"100\"/></HEADER>"));
    const auto rows = TXMLNode::CreateDoc(QStringLiteral("<ROWDATA><R A=\"1\"/><R A=\"2\"/></ROWDATA>"));
    t.Grid.LoadfromXML(rows.get(), t.Grid.RootNode());
    // The same pointer, not an equal copy: a change made through XML() lands in the loaded row
    // set.
    EXPECT_EQ(t.Grid.XML(t.Top(1)), rows->GetNodebyIndex(1));
    // Written out instead of EXPECT_THROW because the message is checked as well.
    try {
        t.Grid.XML(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), u"Tree node is null");
    }
    // Must come before SetFocusedNode: it relies on the load leaving no row focused, in which case
    // Focused() raises instead of answering null.
    EXPECT_THROW(t.Grid.Focused(), Exception);
    t.Grid.SetFocusedNode(t.Top(1));
    EXPECT_EQ(t.Grid.Focused()->GetAttr(QStringLiteral("A")), u"2");
}

TEST(VXMLTreeCells, PublishedPropertiesAreSetFromText)
{
    TShownGrid t;
    EXPECT_TRUE(t.Grid.SetPropertyText(QStringLiteral("SQL"), QStringLiteral("select *\r\nfrom t")));
    // The CR LF pair counts as one line break, giving two lines and no empty one between them.
    EXPECT_EQ(t.Grid.SQL().Count(), 2);
    EXPECT_TRUE(t.Grid.SetPropertyText(QStringLiteral("SQLChild"), QStringLiteral("select 1")));
    EXPECT_EQ(t.Grid.SQLChild().Lines().value(0), u"select 1");
    EXPECT_TRUE(t.Grid.SetPropertyText(QStringLiteral("OddRowColor"), QStringLiteral("$00F0F0F0")));
    // The $ prefix marks a hexadecimal number, so $00F0F0F0 reads as 0xF0F0F0.
    EXPECT_EQ(t.Grid.OddRowColor(), 0xF0F0F0);
    EXPECT_TRUE(t.Grid.SetPropertyText(QStringLiteral("ColorColDelta"), QStringLiteral("2")));
    EXPECT_EQ(t.Grid.ColorColDelta(), 2);
    // True although this grid was given no rows, so the flag does not tell whether a row set has
    // been loaded.
    EXPECT_TRUE(t.Grid.Loaded);
    EXPECT_EQ(t.Grid.ClassName(), u"TVXMLTree");
}
