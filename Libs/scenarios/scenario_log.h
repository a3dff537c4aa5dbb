#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class TXMLNode;

namespace framework {

// The deepest nesting level a log line is indented for; a server's larger level is cut
// down to it, so that one odd line cannot build a huge indent.
constexpr int32_t MaxScenarioLogLevel = 100;

// One line of a scenario's log as it is shown. A line that starts with a date
// ("dd.mm.yy hh:nn:ss ...", a "." as its third character) loses the date and its
// blank; a blank right after the time's blank drops the line (nullopt); a "[n]" there
// becomes three blanks per level n; with ShowTime the time is shown grey, otherwise it
// is removed. A "[" without its "]" or without a number is no level and stays as it is;
// a line too short for any of this keeps what it has. Other lines stay unchanged.
std::optional<QString> FormatScenarioLogLine(const QString& Line, bool ShowTime);

// An answer of the log poll: the server's new log counter on the first line, then the
// new lines, separated by carriage returns (a line feed after one is part of the break).
struct TScenarioLogBatch
{
    int32_t Counter = 0;
    QStringList Lines; // already formatted, dropped lines left out
};
// Raises EConvertError when the first line is not a number.
TScenarioLogBatch ParseScenarioLog(const QString& Answer, bool ShowTime);

// The markup a log line is displayed with: the colour tags "<c:red>", "<c:green>",
// "<c:silver>" and "<c:black>" become spans that run to the next colour tag or the end
// of the line; everything else, "<b>" included, stays as written.
QString ScenarioLogMarkup(const QString& Line);

// The scenario's parameters for the server: name + "=" + value + ";" for each attribute
// of Params, in order.
QString ScenarioParamList(const TXMLNode& Params);

// Where an uploaded file goes on the server: FilePath, a "/" unless it already ends in
// "/" or "\", then the local file's name.
QString ScenarioUploadTarget(const QString& FilePath, const QString& LocalFile);

} // namespace framework
