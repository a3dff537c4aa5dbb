/*
 * Turns the scenario server's text into what a log list can show, and a scenario's parameters and
 * file names into text for the server. ParseScenarioLog splits a poll answer and passes each line
 * through FormatScenarioLogLine, which may add colour tags; ScenarioLogMarkup turns such tags into
 * spans as a separate, later step. No function keeps state between calls.
 */
#include "Libs/scenarios/scenario_log.h"

#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/conversions.h"

#include <QFileInfo>
#include <algorithm>

namespace framework {

namespace {

// The position of the time's first character in a dated line, and the column (0-based)
// that follows the time and its blank once the date is cut off.
constexpr qsizetype DateLength = 9;
// Leaves out the blank after the time, so that blank stays in front of the text whether the time
// is coloured or removed.
constexpr qsizetype TimeLength = 8;
constexpr qsizetype AfterTime = 9;

} // namespace

std::optional<QString> FormatScenarioLogLine(const QString& Line, bool ShowTime)
{
    if (Line.size() < 3 || Line[2] != u'.')
        return Line;
    QString s = Line.mid(DateLength);
    if (s.size() > AfterTime) {
        if (s[AfterTime] == u' ')
            return std::nullopt;
        if (s[AfterTime] == u'[') {
            const qsizetype close = s.indexOf(u']', AfterTime + 1);
            int32_t level = 0;
            // In "[2]" the bracket closes at column 11 and one character is read; "[]" closes at
            // column 10 and stays as text, as does a negative level.
            if (close > AfterTime + 1 && TryStrToInt(s.mid(AfterTime + 1, close - AfterTime - 1), level) &&
                level >= 0) {
                level = std::min(level, MaxScenarioLogLevel);
                // "01.02.24 10:11:12 [2]Load" becomes the time, its blank, six more blanks and
                // "Load".
                s = s.left(AfterTime) + QString(3 * level, u' ') + s.mid(close + 1);
            }
        }
    }
    if (ShowTime)
        return QStringLiteral("<c:silver>") + s.left(TimeLength) + QStringLiteral("<c:black>") + s.mid(TimeLength);
    return s.mid(TimeLength);
}

TScenarioLogBatch ParseScenarioLog(const QString& Answer, bool ShowTime)
{
    TScenarioLogBatch batch;
    const qsizetype cr = Answer.indexOf(u'\r');
    // Converted before any line is formatted, so a bad counter raises without a partly filled
    // batch.
    batch.Counter = StrToInt((cr < 0 ? Answer : Answer.left(cr)).trimmed());
    if (cr < 0)
        return batch;
    // Trimming removes the final line break, which would otherwise add an empty last line; empty
    // lines in the middle are kept.
    const QString rest = Answer.mid(cr + 1).trimmed();
    if (rest.isEmpty())
        return batch;
    for (QString line : rest.split(u'\r')) {
        if (line.startsWith(u'\n'))
            line.remove(0, 1);
        if (std::optional<QString> shown = FormatScenarioLogLine(line, ShowTime))
            batch.Lines << *shown;
    }
    return batch;
}

QString ScenarioLogMarkup(const QString& Line)
{
    static const struct
    {
        QLatin1StringView Tag;
        QLatin1StringView Color;
    } colors[] = {{QLatin1StringView("<c:red>"), QLatin1StringView("red")},
                  {QLatin1StringView("<c:green>"), QLatin1StringView("green")},
                  {QLatin1StringView("<c:silver>"), QLatin1StringView("silver")},
                  {QLatin1StringView("<c:black>"), QLatin1StringView("black")}};
    QString out;
    out.reserve(Line.size() + 32);
    bool open = false;
    qsizetype i = 0;
    while (i < Line.size()) {
        bool matched = false;
        if (Line[i] == u'<') {
            for (const auto& c : colors) {
                if (QStringView(Line).mid(i).startsWith(c.Tag)) {
                    // The previous span is closed first, so spans follow one another and never
                    // nest.
                    if (open)
                        out += QLatin1StringView("</span>");
                    out += QLatin1StringView("<span style=\"color:") + c.Color + QLatin1StringView("\">");
                    open = true;
                    i += c.Tag.size();
                    matched = true;
                    break;
                }
            }
        }
        // A "<" that starts no known tag is copied like other characters, and the scan goes on
        // behind it.
        if (!matched)
            out += Line[i++];
    }
    if (open)
        out += QLatin1StringView("</span>");
    return out;
}

QString ScenarioParamList(const TXMLNode& Params)
{
    QString list;
    if (const TXMLNodeList* attributes = Params.AttributesIfAny())
        for (int i = 0; i < attributes->Count(); ++i) {
            const TXMLNode* a = attributes->Nodes(i);
            list += a->Name + u'=' + a->Value() + u';';
        }
    return list;
}

QString ScenarioUploadTarget(const QString& FilePath, const QString& LocalFile)
{
    QString target = FilePath;
    if (!target.endsWith(u'/') && !target.endsWith(u'\\'))
        target += u'/';
    // Only the name is taken from the local path: "in" with "tmp/a.xml" gives "in/a.xml".
    return target + QFileInfo(LocalFile).fileName();
}

} // namespace framework
