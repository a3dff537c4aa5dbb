/*
 * Pins down how the raw text of a scenario log answer becomes lines for display, along with two
 * small helpers that list parameters and build an upload path. ParseScenarioLog takes the counter
 * from the first line and gives the following lines in the form FormatScenarioLogLine is tested
 * for. ScenarioLogMarkup then deals with the colour tags that such lines carry, turning them into
 * HTML spans. The tests share only one constant word, so they can run in any order.
 */
#include "Libs/scenarios/scenario_log.h"

#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

struct TLineCase
{
    const char* Name;
    const char* Line;
    bool ShowTime;
    // No value means the line is hidden; an empty string is still a line, shown blank.
    std::optional<QString> Shown;
};

const QString Text = QStringLiteral("Загрузка");

TEST(ScenarioLogLine, IsReformattedAsTheTableSays)
{
    // The date and the blank after it are cut first, so column 10 counts from the start of the
    // time. Without time, the blank after the time stays and each level adds three more: level 2
    // gives 1 + 3 * 2 = 7 blanks.
    const TLineCase cases[] = {
        {"level 2 without time", "01.02.15 10:11:12 [2]Загрузка", false, QString(7, u' ') + Text},
        {"level 2 with time", "01.02.15 10:11:12 [2]Загрузка", true,
         QStringLiteral("<c:silver>10:11:12<c:black> ") + QString(6, u' ') + Text},
        {"no level without time", "01.02.15 10:11:12 Загрузка", false, QStringLiteral(" ") + Text},
        {"no level with time", "01.02.15 10:11:12 Загрузка", true,
         QStringLiteral("<c:silver>10:11:12<c:black> ") + Text},
        {"blank in column 10 dropped", "01.02.15 10:11:12  Загрузка", false, std::nullopt},
        {"hyphen unchanged", "-", false, QStringLiteral("-")},
        {"undated unchanged", "<c:red>Ошибка", true, QStringLiteral("<c:red>Ошибка")},
        {"empty unchanged", "", false, QString()},
        // A dated line too short for column 10 keeps what it has.
        {"short dated line", "01.02.15 10:11", true, QStringLiteral("<c:silver>10:11<c:black>")},
        {"short dated line without time", "01.02.15 10:11:12", false, QString()},
        {"date only", "01.02.1", false, QString()},
        // Odd brackets are no level: the line stays as cut.
        {"bracket not closed", "01.02.15 10:11:12 [2Загрузка", false, QStringLiteral(" [2") + Text},
        {"bracket without number", "01.02.15 10:11:12 []Загрузка", false, QStringLiteral(" []") + Text},
        {"bracket with text", "01.02.15 10:11:12 [x]Загрузка", false, QStringLiteral(" [x]") + Text},
        {"negative level", "01.02.15 10:11:12 [-1]Загрузка", false, QStringLiteral(" [-1]") + Text},
        {"level 0", "01.02.15 10:11:12 [0]Загрузка", false, QStringLiteral(" ") + Text},
        {"huge level clamped", "01.02.15 10:11:12 [1000000]x", false,
         QStringLiteral(" ") + QString(3 * MaxScenarioLogLevel, u' ') + QStringLiteral("x")},
        {"overflowing level", "01.02.15 10:11:12 [99999999999]x", false, QStringLiteral(" [99999999999]x")},
    };
    for (const TLineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FormatScenarioLogLine(QString::fromUtf8(c.Line), c.ShowTime), c.Shown);
    }
}

TEST(ScenarioLogAnswer, GivesTheCounterAndTheShownLines)
{
    // The counter may have blanks around it. Lines may end with "\r" or "\r\n", the second line is
    // hidden by its blank in column 10, and level 1 gives "a" 1 + 3 = 4 blanks.
    const TScenarioLogBatch batch = ParseScenarioLog(
        QStringLiteral(" 17 \r01.02.15 10:11:12 [1]a\r\n01.02.15 10:11:12  hidden\r-\rplain\r\n"), false);
    EXPECT_EQ(batch.Counter, 17);
    EXPECT_EQ(batch.Lines, (QStringList{QStringLiteral("    a"), QStringLiteral("-"), QStringLiteral("plain")}));

    EXPECT_EQ(ParseScenarioLog(QStringLiteral("5"), false).Counter, 5);
    // Lines of nothing but blanks are dropped and do not come back as empty entries.
    EXPECT_TRUE(ParseScenarioLog(QStringLiteral("5\r  \r\n"), false).Lines.isEmpty());
}

TEST(ScenarioLogAnswer, CounterThatIsNoNumberRaises)
{
    EXPECT_THROW(ParseScenarioLog(QStringLiteral("abc\rline"), false), EConvertError);
    EXPECT_THROW(ParseScenarioLog(QString(), false), EConvertError);
}

TEST(ScenarioLogMarkup, ColourTagsBecomeSpansAndBoldStays)
{
    EXPECT_EQ(ScenarioLogMarkup(QStringLiteral("<c:red>Ошибка <b>x</b>")),
              QStringLiteral("<span style=\"color:red\">Ошибка <b>x</b></span>"));
    // A new colour tag closes the span before it, and the end of the text closes the last one, so
    // spans never nest.
    EXPECT_EQ(ScenarioLogMarkup(QStringLiteral("<c:silver>10:11:12<c:black> a")),
              QStringLiteral("<span style=\"color:silver\">10:11:12</span><span style=\"color:black\"> a</span>"));
    EXPECT_EQ(ScenarioLogMarkup(QStringLiteral("<c:green>ok")), QStringLiteral("<span style=\"color:green\">ok</span>"));
    // This text comes back unchanged: no span is opened, and the lone "<" is not escaped.
    EXPECT_EQ(ScenarioLogMarkup(QStringLiteral("a <c:blue> <")), QStringLiteral("a <c:blue> <"));
}

TEST(ScenarioParams, ListEveryAttributeInOrder)
{
    // Every pair ends with ";", the last one too. The child element adds nothing to the list.
    TXMLNode params(QStringLiteral("<Params a=\"1\" b=\"2\"><xs:schema/></Params>"));
    EXPECT_EQ(ScenarioParamList(params), QStringLiteral("a=1;b=2;"));
    EXPECT_EQ(ScenarioParamList(TXMLNode(QStringLiteral("<Params/>"))), QString());
}

TEST(ScenarioUpload, TargetIsTheFolderAndTheFileName)
{
    const QString file = QStringLiteral("/home/u/data/in.csv");
    EXPECT_EQ(ScenarioUploadTarget(QStringLiteral("/srv/in"), file), QStringLiteral("/srv/in/in.csv"));
    // A folder that already ends with a slash or a backslash gets no second separator; otherwise
    // "/" is added, even after an empty folder.
    EXPECT_EQ(ScenarioUploadTarget(QStringLiteral("/srv/in/"), file), QStringLiteral("/srv/in/in.csv"));
    EXPECT_EQ(ScenarioUploadTarget(QStringLiteral("C:\\in\\"), file), QStringLiteral("C:\\in\\in.csv"));
    EXPECT_EQ(ScenarioUploadTarget(QString(), file), QStringLiteral("/in.csv"));
}

} // namespace
