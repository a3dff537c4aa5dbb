#pragma once

#include <QString>
#include <QStringView>

class TFastString;

// The text without its leading and trailing blanks and control characters (units up to
// U+0020); tag names and the trim function cut the same set.
QString TrimTemplateText(QStringView text);

// Appends text with "&", the double quote, the single quote and "<" written as entities,
// so that a value stays inside an attribute quoted either way; ">" stays, as the values
// printed by escaped tags have always been written.
void AddEscapedTemplateValue(TFastString& FS, QStringView text);

// Where an SQL text stands after the characters written of it so far.
struct TSQLTextState
{
    enum TWhere : uint8_t { sqlCode, sqlString, sqlQuotedName, sqlLineComment, sqlBlockComment };
    TWhere Where = sqlCode;
    char16_t Last = 0; // the last character written

    void Advance(QStringView text);
};

// Appends the value of the tag Name to an SQL text standing at State, so that it cannot
// change the statement: inside a string literal with its single quotes doubled;
// elsewhere only an empty value or a plain decimal number goes in (a blank before a
// minus that would follow another one). Any other value raises EHtTemplate naming the
// parameter ":Name" that binds it instead.
void AddSQLTemplateValue(TFastString& FS, TSQLTextState& State, QStringView Value, QStringView Name);
