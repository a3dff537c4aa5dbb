#pragma once

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <vector>

// The languages a source editor colours.
enum class TSourceLanguage { slHTML, slCSS };

// Colours tags, attribute names, quoted values, comments and character references of
// HTML, block by block. A comment left open at the end of a block stays open in the next.
class THtmlHighlighter : public QSyntaxHighlighter
{
public:
    explicit THtmlHighlighter(QTextDocument* Parent);

protected:
    void highlightBlock(const QString& Text) override;
};

// Colours selectors, property names, values, at-rules and comments of a style sheet.
// Inside braces a block is a declaration list; an open brace or comment carries over.
class TCssHighlighter : public QSyntaxHighlighter
{
public:
    explicit TCssHighlighter(QTextDocument* Parent);

protected:
    void highlightBlock(const QString& Text) override;
};

// A plain-text editor for page sources: a fixed-pitch font, no wrapping, and the
// highlighter of its language.
class TSourceEditor : public QPlainTextEdit
{
public:
    explicit TSourceEditor(TSourceLanguage Language, QWidget* Parent = nullptr);

    TSourceLanguage Language() const { return fLanguage; }
    QSyntaxHighlighter* Highlighter() const { return fHighlighter; }

private:
    TSourceLanguage fLanguage;
    QSyntaxHighlighter* fHighlighter = nullptr;
};
