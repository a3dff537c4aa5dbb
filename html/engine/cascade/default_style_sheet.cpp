#include "html/engine/cascade/default_style_sheet.h"

#include <QString>
#include <memory>

namespace {

// One rule of the built-in sheet and the blanks that stand before it in the sheet's
// text; the rule texts are exact, inner blanks included, so the parsed rules' source
// positions are those of the one text.
struct TDefaultRule
{
    int Indent;
    const char16_t* Text;
};

// clang-format off
constexpr TDefaultRule DefaultRules[] = {
    {0, u"html, address, blockquote,  body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre { display: block; unicode-bidi: embed }"},
    {1, u"li              { display: list-item }"},
    {1, u"head, style     { display: none }"},
    {1, u"table           { display: table }"},
    {1, u"tr              { display: table-row }"},
    {1, u"thead           { display: table-header-group }"},
    {1, u"tbody           { display: table-row-group }"},
    {1, u"tfoot           { display: table-footer-group }"},
    {1, u"col             { display: table-column }"},
    {1, u"colgroup        { display: table-column-group }"},
    {16, u"td, th          { display: table-cell }"},
    {24, u"caption         { display: table-caption }"},
    {21, u"th              { font-weight: bold; text-align: center }"},
    {4, u"caption         { text-align: center }"},
    {25, u"_body            { margin: 8px }"},
    {32, u"h1              { font-size: 2em; margin: .67em 0 }"},
    {12, u"h2              { font-size: 1.5em; margin: .75em 0 }"},
    {10, u"h3              { font-size: 1.17em; margin: .83em 0 }"},
    {9, u"h4, p,                                                         blockquote, ul,  fieldset, form,  ol, dl, dir,  menu            { margin: 1em 0 }"},
    {27, u"h5              { font-size: .83em; margin: 1.5em 0 }"},
    {10, u"h6              { font-size: .75em; margin: 1.67em 0 }"},
    {9, u"h1, h2, h3, h4,                                                h5, h6, b,                                                     strong          { font-weight: bold }"},
    {24, u"blockquote      { margin-left: 40px; margin-right: 40px }"},
    {6, u"i, cite, em,                                                   var, address    { font-style: italic }"},
    {25, u"pre, tt, code,                                                 kbd, samp       { font-family: monospace }"},
    {21, u"pre             { white-space: pre }"},
    {27, u"button, textarea,                                              input, select   { display: inline-block; margin: 3 3 3 4; }"},
    {4, u"big             { font-size: 1.17em }"},
    {26, u"small, sub, sup { font-size: .83em }"},
    {27, u"sub             { vertical-align: sub }"},
    {24, u"sup             { vertical-align: super }"},
    {22, u"table           { border-spacing: 2px; }"},
    {23, u"thead, tbody,                                                  tfoot           { vertical-align: middle }"},
    {21, u"td, th, tr      { vertical-align: inherit }"},
    {20, u"s, strike, del  { text-decoration: line-through }"},
    {14, u"hr              { border-top: 1px black }"},
    {22, u"ol, ul, dir,                                                   menu, dd        { margin-left: 40px }"},
    {26, u"ol              { list-style-type: decimal }"},
    {19, u"ol ul, ul ol,                                                  ul ul, ol ol    { margin-top: 0; margin-bottom: 0 }"},
    {12, u"ul              {list-style-type: circle }"},
    {21, u"u, ins          { text-decoration: underline }"},
    {17, u"br:before       { content: \"\\A\"; white-space: pre-line }"},
    {7, u"option          {display: none}"},
    {32, u"center          { text-align: center }"},
    {25, u":visited        { color: maroon }"},
    {30, u"a               { color: blue; text-decoration: underline }"},
    {4, u":focus          { outline: thin dotted invert }"},
    {17, u"img, image      {display: inline-block}"},
    {25, u"fieldset        {  margin: 10px 2px 5px 2px; padding: 0.55em 0.625em 0.75em; border: solid #aaa 1; border-radius: 5; position: relative;}"},
    {0, u"legend          {display: inline-block; position: absolute}"},
    {0, u"control, video  {display: inline-block}"},
    {1, u"xbody {display: block}"},
    {0, u"desc, title     {display: none}"},
    {0, u"svg  {display: block}"},
};
// clang-format on

} // namespace

QString DefaultStyleSheetText()
{
    QString text;
    for (const TDefaultRule& rule : DefaultRules) {
        text.append(QString(rule.Indent, u' '));
        text.append(QStringView(rule.Text));
    }
    return text;
}

const THtStyleSheet* DefaultStyleSheet()
{
    // Parsed by the first caller; callers on other threads wait for it. Freed at exit.
    static const std::unique_ptr<THtStyleSheet> sheet = [] {
        auto parsed = std::make_unique<THtStyleSheet>();
        parsed->Parse(DefaultStyleSheetText());
        return parsed;
    }();
    return sheet.get();
}
