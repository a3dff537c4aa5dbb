#include "platform/sql_parameters.h"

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
        return end < 0 ? s.size() : end + 1;
    }
    if (s[Start] == u'/' && s[Start + 1] == u'*') {
        const int end = s.indexOf(QStringLiteral("*/"), Start + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return Start;
}

} // namespace

QList<TSqlParameter> ScanSqlParameters(const QString& SQL)
{
    QList<TSqlParameter> result;
    int i = 0;
    while (i < SQL.size()) {
        const QChar c = SQL[i];
        if (c == u'\'' || c == u'"') {
            i = SkipQuoted(SQL, i);
            continue;
        }
        const int pastComment = SkipComment(SQL, i);
        if (pastComment != i) {
            i = pastComment;
            continue;
        }
        // A colon opens a parameter unless it follows a name ("a:b") or another colon.
        const bool opens = c == u':' && (i == 0 || (!IsNameChar(SQL[i - 1]) && SQL[i - 1] != u':'));
        if (!opens) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < SQL.size() && IsNameChar(SQL[end]))
            ++end;
        if (end > i + 1)
            result.append({SQL.mid(i + 1, end - i - 1).toLower(), i, end - i});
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
