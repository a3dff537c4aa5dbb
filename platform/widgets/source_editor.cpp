/*
 * Colours HTML or CSS source in a plain-text editor, one line at a time. Qt hands highlightBlock a
 * single block, and the state number the previous block ended with is all it knows of the text
 * before. HTML carries only an open comment from line to line, while CSS also carries whether it
 * stands inside braces. When a block's end state changes, Qt highlights the next block again, so
 * opening a comment recolours the lines below it. The editor chooses its highlighter once, on
 * construction.
 */
#include "platform/widgets/source_editor.h"

#include <QFontDatabase>

namespace {

QTextCharFormat Format(const QColor& Color, bool Bold = false, bool Italic = false)
{
    QTextCharFormat f;
    f.setForeground(Color);
    if (Bold)
        f.setFontWeight(QFont::Bold);
    f.setFontItalic(Italic);
    return f;
}

// Block states: 0 plain, 1 inside a comment (HTML or CSS), 2 inside a CSS rule's braces,
// 3 inside a CSS comment that began inside braces.
constexpr int InComment = 1;
constexpr int InRule = 2;
// Kept apart from InComment so that the line where the comment closes carries on inside the
// braces.
constexpr int InRuleComment = 3;

} // namespace

THtmlHighlighter::THtmlHighlighter(QTextDocument* Parent) : QSyntaxHighlighter(Parent) {}

void THtmlHighlighter::highlightBlock(const QString& Text)
{
    static const QTextCharFormat tag = Format(QColor(0x00, 0x00, 0x99), true);
    static const QTextCharFormat attr = Format(QColor(0x99, 0x00, 0x00));
    static const QTextCharFormat value = Format(QColor(0x00, 0x80, 0x00));
    static const QTextCharFormat comment = Format(Qt::gray, false, true);
    static const QTextCharFormat entity = Format(QColor(0x80, 0x00, 0x80));

    int i = 0;
    const int n = int(Text.size());
    // Set before the scan, so that only the early returns for an unclosed comment leave another
    // state behind.
    setCurrentBlockState(0);
    if (previousBlockState() == InComment) {
        const int end = int(Text.indexOf(QLatin1String("-->")));
        if (end < 0) {
            setFormat(0, n, comment);
            setCurrentBlockState(InComment);
            return;
        }
        setFormat(0, end + 3, comment);
        i = end + 3;
    }
    while (i < n) {
        if (Text.mid(i, 4) == QLatin1String("<!--")) {
            // Searching past the four opening characters keeps their dashes from counting as part
            // of the end mark.
            const int end = int(Text.indexOf(QLatin1String("-->"), i + 4));
            if (end < 0) {
                setFormat(i, n - i, comment);
                setCurrentBlockState(InComment);
                return;
            }
            setFormat(i, end + 3 - i, comment);
            i = end + 3;
        } else if (Text[i] == u'<') {
            // The tag's name, then its attributes and quoted values up to '>'.
            int j = i + 1;
            while (j < n && (Text[j].isLetterOrNumber() || Text[j] == u'/' || Text[j] == u'!' || Text[j] == u'-'))
                ++j;
            setFormat(i, j - i, tag);
            while (j < n && Text[j] != u'>') {
                if (Text[j] == u'"' || Text[j] == u'\'') {
                    // Only the same kind of quote closes a value, so "it's" is one value; without
                    // a closing quote it runs to the end of the line.
                    const int close = int(Text.indexOf(Text[j], j + 1));
                    const int end = close < 0 ? n : close + 1;
                    setFormat(j, end - j, value);
                    j = end;
                } else if (Text[j].isLetter()) {
                    const int start = j;
                    while (j < n && (Text[j].isLetterOrNumber() || Text[j] == u'-' || Text[j] == u':'))
                        ++j;
                    setFormat(start, j - start, attr);
                } else {
                    ++j;
                }
            }
            if (j < n)
                setFormat(j, 1, tag);
            // Without a '>' on this line j equals n, so i becomes n + 1 and the scan ends.
            i = j + 1;
        } else if (Text[i] == u'&') {
            const int semi = int(Text.indexOf(u';', i));
            // The semicolon must come within ten characters. "&amp;" has it at 4 and is coloured
            // whole, five characters; otherwise only the ampersand is coloured and the scan
            // resumes right after it.
            const int end = semi < 0 || semi - i > 10 ? i + 1 : semi + 1;
            setFormat(i, end - i, entity);
            i = end;
        } else {
            ++i;
        }
    }
}

TCssHighlighter::TCssHighlighter(QTextDocument* Parent) : QSyntaxHighlighter(Parent) {}

void TCssHighlighter::highlightBlock(const QString& Text)
{
    static const QTextCharFormat selector = Format(QColor(0x00, 0x00, 0x99), true);
    static const QTextCharFormat property = Format(QColor(0x99, 0x00, 0x00));
    static const QTextCharFormat value = Format(QColor(0x00, 0x80, 0x00));
    static const QTextCharFormat atRule = Format(QColor(0x80, 0x00, 0x80), true);
    static const QTextCharFormat comment = Format(Qt::gray, false, true);

    const int n = int(Text.size());
    const int prev = previousBlockState();
    // The first block gets -1 from Qt, which matches none of the states and so starts outside
    // braces and comments.
    bool inRule = prev == InRule || prev == InRuleComment;
    bool inComment = prev == InComment || prev == InRuleComment;
    // Inside a rule, text before ':' is a property name and after it a value.
    bool inValue = false;
    int i = 0;
    while (i < n) {
        if (inComment) {
            const int end = int(Text.indexOf(QLatin1String("*/"), i));
            const int stop = end < 0 ? n : end + 2;
            setFormat(i, stop - i, comment);
            i = stop;
            if (end >= 0)
                inComment = false;
            continue;
        }
        const QChar c = Text[i];
        if (c == u'/' && i + 1 < n && Text[i + 1] == u'*') {
            inComment = true;
            setFormat(i, 2, comment);
            i += 2;
        } else if (c == u'{') {
            inRule = true;
            inValue = false;
            ++i;
        } else if (c == u'}') {
            // inValue may stay set here: it is read only inside a rule, and the next '{' clears
            // it.
            inRule = false;
            ++i;
        } else if (inRule && c == u':') {
            inValue = true;
            ++i;
        } else if (inRule && c == u';') {
            inValue = false;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else {
            int j = i;
            while (j < n && !QStringView(u"{}:;").contains(Text[j]) && !(Text[j] == u'/' && j + 1 < n && Text[j + 1] == u'*'))
                ++j;
            // A selector may hold a colon (a pseudo-class): outside a rule, run to the brace.
            if (!inRule)
                while (j < n && Text[j] == u':') {
                    // In "a:hover {" the run above stops at 1; this loop takes the colon and
                    // "hover " up to the brace at 8, making one selector.
                    ++j;
                    while (j < n && !QStringView(u"{};:").contains(Text[j]))
                        ++j;
                }
            // A ';' outside braces stops the run where it began; without this step i would not
            // advance and the loop would never end.
            if (j == i)
                ++j;
            // Inside braces "color: red;" gives "color" as a property, then the colon sets inValue
            // and "red" becomes a value. The '@' colour applies only outside braces.
            setFormat(i, j - i, !inRule ? (c == u'@' ? atRule : selector) : inValue ? value : property);
            i = j;
        }
    }
    setCurrentBlockState(inComment ? (inRule ? InRuleComment : InComment) : inRule ? InRule : 0);
}

TSourceEditor::TSourceEditor(TSourceLanguage Language, QWidget* Parent) : QPlainTextEdit(Parent), fLanguage(Language)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The document becomes the highlighter's parent and deletes it, so the editor has nothing to
    // free.
    if (Language == TSourceLanguage::slCSS)
        fHighlighter = new TCssHighlighter(document());
    else
        fHighlighter = new THtmlHighlighter(document());
}
