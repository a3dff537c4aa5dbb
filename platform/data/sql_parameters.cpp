#include "platform/data/sql_parameters.h"

namespace {

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Index just past a quoted run that opens at Start; a doubled quote stays inside.
// An unterminated run reaches the end of the text.
int SkipQuoted(const QString& s, int Start)
{
    const QChar quote = s[Start];
    int i = Start + 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// Index just past a comment opening at Start, or Start when none opens there.
int SkipComment(const QString& s, int Start)
{
    if (Start + 1 >= s.size())
        return Start;
    if (s[Start] == u'-' && s[Start + 1] == u'-') {
        const int end = s.indexOf(u'\n', Start + 2);
        return end < 0 ? s.size() : end;
    }
    if (s[Start] == u'/' && s[Start + 1] == u'*') {
        const int end = s.indexOf(QStringLiteral("*/"), Start + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return Start;
}

} // namespace

QString SqlCodeOnly(const QString& SQL)
{
    QString code = SQL;
    int i = 0;
    while (i < code.size()) {
        int end = SkipComment(SQL, i);
        if (end == i && (SQL[i] == u'\'' || SQL[i] == u'"'))
            end = SkipQuoted(SQL, i);
        if (end == i) {
            ++i;
            continue;
        }
        for (int k = i; k < end; ++k)
            code[k] = u' ';
        i = end;
    }
    return code;
}

QList<TSqlParameter> ScanSqlParameters(const QString& SQL)
{
    const QString code = SqlCodeOnly(SQL);
    QList<TSqlParameter> result;
    int i = 0;
    while (i < code.size()) {
        // A colon opens a parameter unless it follows a name ("a:b") or another colon.
        const bool opens = code[i] == u':' && (i == 0 || (!IsNameChar(code[i - 1]) && code[i - 1] != u':'));
        if (!opens) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < code.size() && IsNameChar(code[end]))
            ++end;
        if (end > i + 1)
            result.append({code.mid(i + 1, end - i - 1).toLower(), i, end - i});
        i = end;
    }
    return result;
}

QStringList SqlParameterNames(const QString& SQL)
{
    QStringList names;
    for (const TSqlParameter& parameter : ScanSqlParameters(SQL))
        names.append(parameter.Name);
    return names;
}

QString ReplaceSqlParameters(const QString& SQL, const QString& Marker)
{
    QString result;
    result.reserve(SQL.size());
    int copied = 0;
    for (const TSqlParameter& parameter : ScanSqlParameters(SQL)) {
        result += QStringView(SQL).mid(copied, parameter.Start - copied);
        result += Marker;
        copied = parameter.Start + parameter.Length;
    }
    result += QStringView(SQL).mid(copied);
    return result;
}
