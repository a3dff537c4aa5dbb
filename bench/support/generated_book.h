/*
 * Writes an HTML book into one string, section by section, with every choice of word, markup and
 * length drawn from a single generator. The two lambdas share that generator's state by reference,
 * so the draws form one sequence through the whole text. Adding, removing or reordering a draw
 * therefore changes everything after it, and figures measured on the old text no longer compare.
 * The section count matters too, since it bounds the link targets.
 */
#pragma once

#include <QString>

#include <cstdint>

// A long document shaped like a technical book: sections with headings, paragraphs with
// inline code, emphasis and links, code blocks in pre of 20 to 80 lines, and nested lists.
// The words come from a fixed generator, so the same section count always gives the same
// text; 2,500 sections make about 2.6 MB (some 700,000 nodes).
inline QString GeneratedBook(int Sections = 2500)
{
    static const char* const words[] = {
        "the",      "layout",   "of",      "a",        "document", "element",   "returns", "value",
        "each",     "line",     "width",   "when",     "style",    "is",        "computed", "and",
        "table",    "cell",     "box",     "with",     "text",     "run",       "for",     "node",
        "parser",   "reads",    "markup",  "into",     "tree",     "then",      "paints",  "view",
        "function", "argument", "buffer",  "pointer",  "memory",   "allocated", "called",  "page"};
    // Counted from the array, so a new word needs no other edit, but it changes which words all
    // draws select.
    constexpr uint32_t wordCount = sizeof(words) / sizeof(words[0]);
    static const char* const code[] = {
        "int main(int argc, char** argv)", "{", "    return Run(argc, argv);", "}",
        "for (size_t i = 0; i < items.size(); ++i)", "    total += items[i].Width;",
        "if (!doc->Parse(html))", "    throw Exception(\"cannot parse\");",
        "auto style = element->ComputedStyle();", "// the next line is long on purpose, it shows where a pre block overflows its box"};
    constexpr uint32_t codeCount = sizeof(code) / sizeof(code[0]);

    uint32_t seed = 12345;
    // A linear congruential step that relies on unsigned wrap-around at 32 bits. The low eight
    // bits are dropped because they repeat with short periods. The first step gives 87628868,
    // shifted 342300, and modulo 3 that is 0, so section 0 has one paragraph. n must not be zero.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    // Appends n words with single spaces between them and a full stop. Four of the 14 cases wrap
    // the word in markup, and the other ten leave it plain.
    auto sentence = [&](QString& out, int n) {
        for (int w = 0; w < n; ++w) {
            if (w)
                out += u' ';
            const char* word = words[next(wordCount)];
            switch (next(14)) {
            case 0: out += QStringLiteral("<code>%1()</code>").arg(QLatin1String(word)); break;
            case 1: out += QStringLiteral("<em>%1</em>").arg(QLatin1String(word)); break;
            // The target is below Sections, and every section's heading carries its id, so each
            // link leads to an existing place.
            case 2: out += QStringLiteral("<a href='#s%1'>%2</a>").arg(next(Sections)).arg(QLatin1String(word)); break;
            case 3: out += QStringLiteral("<b>%1</b>").arg(QLatin1String(word)); break;
            default: out += QLatin1String(word);
            }
        }
        out += u'.';
    };

    QString out;
    // A starting size only: 2,500 sections reserve 2,000,000 characters, and the string grows past
    // that when needed.
    out.reserve(qsizetype(Sections) * 800);
    out += QStringLiteral(
        "<html><head><style>body{font-family:Arial;font-size:15px;max-width:900px;margin:16px}"
        "h2{font-size:22px;border-bottom:1px solid #999}h3{font-size:18px}"
        "pre{font-family:'Courier New';font-size:13px;background:#f4f4f4;border:1px solid #ddd;padding:6px}"
        "code{font-family:'Courier New';background:#eee}li{margin:2px 0}.note{color:#444}"
        "</style></head><body>\n");
    for (int s = 0; s < Sections; ++s) {
        // Every tenth section opens a chapter: section 0 is Chapter 1, section 10 is Chapter 2.
        if (s % 10 == 0)
            out += QStringLiteral("<h2 id='s%1'>Chapter %2</h2>\n").arg(s).arg(s / 10 + 1);
        else
            out += QStringLiteral("<h3 id='s%1'>Section %1</h3>\n").arg(s);
        const int paragraphs = 1 + int(next(3));
        for (int p = 0; p < paragraphs; ++p) {
            out += p == 1 ? QStringLiteral("<p class='note'>") : QStringLiteral("<p>");
            sentence(out, 12 + int(next(30)));
            out += QStringLiteral("</p>\n");
        }
        // Sections 3, 10, 17 and so on get a code block, of 20 to 80 lines since next(61) ends at
        // 60.
        if (s % 7 == 3) {
            out += QStringLiteral("<pre>");
            const int lines = 20 + int(next(61));
            for (int l = 0; l < lines; ++l) {
                out += QString(int(next(3)) * 4, u' ');
                // The code lines hold angle brackets, ampersands and quotes, which must be escaped
                // to stay text inside the pre.
                out += QLatin1String(code[next(codeCount)]).toString().toHtmlEscaped();
                out += u'\n';
            }
            out += QStringLiteral("</pre>\n");
        }
        // Independent of the test for code blocks: section 10 passes both and gets a pre followed
        // by a list.
        if (s % 3 == 1) {
            out += QStringLiteral("<ul>");
            const int items = 2 + int(next(4));
            for (int i = 0; i < items; ++i) {
                out += QStringLiteral("<li>");
                sentence(out, 4 + int(next(10)));
                if (next(3) == 0) {
                    out += QStringLiteral("<ol>");
                    // n is drawn once, in the loop's initialiser; drawn in the condition it would
                    // change at every pass.
                    for (int k = 0, n = 2 + int(next(3)); k < n; ++k) {
                        out += QStringLiteral("<li>");
                        sentence(out, 3 + int(next(8)));
                        out += QStringLiteral("</li>");
                    }
                    // The inner list closes before its li does, which makes it a child of that
                    // item.
                    out += QStringLiteral("</ol>");
                }
                out += QStringLiteral("</li>\n");
            }
            out += QStringLiteral("</ul>\n");
        }
    }
    out += QStringLiteral("</body></html>\n");
    return out;
}
