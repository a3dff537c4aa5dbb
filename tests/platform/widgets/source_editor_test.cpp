// The source editors' colouring: which span of a line gets which colour, and the
// comments and rules that run over into the next lines.
#include "platform/widgets/source_editor.h"

#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The foreground colour at each position of the line, '.' where there is none; equal
// colours get the same letter in order of appearance.
QString ColourMap(const QTextBlock& Block)
{
    QString map(Block.length() - 1, u'.');
    QList<QColor> seen;
    for (const QTextLayout::FormatRange& r : Block.layout()->formats()) {
        if (!r.format.hasProperty(QTextFormat::ForegroundBrush))
            continue;
        const QColor c = r.format.foreground().color();
        if (!seen.contains(c))
            seen << c;
        const QChar letter = QChar(char16_t(u'a' + seen.indexOf(c)));
        for (int i = r.start; i < r.start + r.length && i < map.size(); ++i)
            map[i] = letter;
    }
    return map;
}

QStringList Colour(TSourceLanguage Language, const QString& Text)
{
    TSourceEditor editor(Language);
    editor.setPlainText(Text);
    QStringList maps;
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next())
        maps << ColourMap(b);
    return maps;
}

} // namespace

TEST(SourceEditor, ColoursHtmlAndCss)
{
    struct TCase
    {
        TSourceLanguage Language;
        QString Text;
        QStringList Maps;
    };
    const TCase cases[] = {
        // tag, attribute, value, tag end, entity; each line's colours are lettered afresh
        {TSourceLanguage::slHTML, "<b id=\"x\">&amp;</b>", {"aa.bb.cccadddddaaaa"}},
        // a comment open at the line's end runs on until "-->"
        {TSourceLanguage::slHTML, "x<!-- a\nstill -->\n<i>", {".aaaaaa", "aaaaaaaaa", "aaa"}},
        // selector, property, value; a pseudo-class stays in the selector
        {TSourceLanguage::slCSS, "a:hover { color: red; }", {"aaaaaaaa..bbbbb..ccc..."}},
        // a rule left open goes on as declarations on the next line; comments in grey
        {TSourceLanguage::slCSS, "p {\nmargin: 0 /* c */\n}", {"aa.", "aaaaaa..bbccccccc", "."}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Colour(c.Language, c.Text), c.Maps) << c.Text.toStdString();
}
