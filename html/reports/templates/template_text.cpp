/*
 * Writes template values into HTML and SQL text, each by the rules of the place it lands in. The
 * HTML side keeps no state; the SQL side depends on a TSQLTextState that follows the text unit by
 * unit. AddSQLTemplateValue reads that state to choose a rule, appends the value and advances the
 * state over what it appended. The caller has to call Advance for the literal text between values
 * too, in output order, or the next value is judged by the wrong context.
 */
#include "html/reports/templates/template_text.h"

#include "html/markup/strings/fast_string.h"
#include "html/reports/templates/template_error.h"

#include <QRegularExpression>

QString TrimTemplateText(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // The test is on single code units, so a no-break space (U+00A0) stays. In an all-blank text
    // first runs up to last and the result is empty.
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.sliced(first, last - first).toString();
}

void AddEscapedTemplateValue(TFastString& FS, QStringView text)
{
    // Runs without a character to escape go out in one piece.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1String entity;
        switch (text[i].unicode()) {
        case u'&': entity = QLatin1String("&amp;"); break;
        case u'"': entity = QLatin1String("&quot;"); break;
        case u'\'': entity = QLatin1String("&#39;"); break;
        case u'<': entity = QLatin1String("&lt;"); break;
        default: continue;
        }
        // For "x&y" the run "x" goes out at i = 1, then the entity, and runStart becomes 2, which
        // leaves "y" for the call after the loop.
        FS.Add(text.sliced(runStart, i - runStart));
        FS.Add(entity);
        runStart = i + 1;
    }
    FS.Add(text.sliced(runStart));
}

// Where and Last outlive the call, so a comment opener split over two pieces of text is still
// recognised.
void TSQLTextState::Advance(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const TWhere before = Where;
        switch (Where) {
        case sqlCode:
            if (u == u'\'')
                Where = sqlString;
            else if (u == u'"')
                Where = sqlQuotedName;
            else if (u == u'-' && Last == u'-')
                Where = sqlLineComment;
            else if (u == u'*' && Last == u'/')
                Where = sqlBlockComment;
            break;
        case sqlString: // a doubled quote closes the literal and opens it again
            if (u == u'\'')
                Where = sqlCode;
            break;
        case sqlQuotedName:
            if (u == u'"')
                Where = sqlCode;
            break;
        case sqlLineComment:
            if (u == u'\n' || u == u'\r')
                Where = sqlCode;
            break;
        case sqlBlockComment:
            if (u == u'/' && Last == u'*')
                Where = sqlCode;
            break;
        }
        // The two characters that open or close a comment start nothing further ("/*/" is
        // no closed comment).
        const bool comment = before == sqlLineComment || before == sqlBlockComment || Where == sqlLineComment
                             || Where == sqlBlockComment;
        Last = (before != Where && comment) ? 0 : u;
    }
}

void AddSQLTemplateValue(TFastString& FS, TSQLTextState& State, QStringView Value, QStringView Name)
{
    QString text;
    // Quoted names and comments take this branch as well, so the number rule holds there too.
    if (State.Where != TSQLTextState::sqlString) {
        // "12.50" and "-3" match; "+3", ".5" and "1e5" do not.
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        if (!Value.isEmpty() && !number.match(Value).hasMatch())
            throw EHtTemplate(QStringLiteral("The value of \"{{%1}}\" cannot be written into SQL text outside a "
                                             "quoted string; pass it as the parameter :%1")
                                  .arg(Name));
        // Two minus signs in a row would open a line comment: after "a-" the value "-1" goes out
        // as "a- -1".
        if (Value.startsWith(u'-') && State.Last == u'-')
            text = u' ';
        text += Value;
    } else {
        text = Value.toString();
        text.replace(u'\'', QStringLiteral("''"));
    }
    FS.Add(text);
    // Doubled quotes leave the string state and enter it again, so a value written inside a
    // literal ends inside it. A refused value throws before FS or State has changed.
    State.Advance(text);
}
