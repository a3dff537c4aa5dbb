/*
 * Renders templates built around one function section and compares the resulting text, or the
 * error raised on the way. Apply and Include put a literal body into a section and render it
 * without variables, so those cases depend on the body alone; the last test uses the fixture's
 * tree instead. The allowed include folders, the clock and the registered functions are set
 * outside the template, so each test that needs them sets them before it renders.
 */
#include "support/error_text.h"
#include "support/template_fixture.h"

#include "html/reports/templates/template.h"
#include "html/reports/templates/template_builtins.h"
#include "html/reports/templates/template_functions.h"
#include "html/reports/templates/template_item.h"
#include "platform/system/clock.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/date_time.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using TemplateFunctionRegistry = TemplateFixture;

namespace {

// The text a function section renders to, its body given literally.
QString Apply(const char* function, const QString& body)
{
    const QString name = QString::fromLatin1(function);
    // The body becomes part of the template text, so tags in it are parsed too: Apply("upper",
    // "ab") renders {{#upper}}ab{{/upper}}.
    return THtTemplate(u"{{#"_qs + name + u"}}"_qs + body + u"{{/"_qs + name + u"}}"_qs).Render();
}

} // namespace

TEST(TemplateFunctions, StandardFunctionsAreRegisteredInOrder)
{
    const char* names[] = {"upper", "lower", "trim", "include", "charstorects", "padleft", "date"};
    for (const char* name : names)
        EXPECT_NE(THtTemplateItem::GetFunction(QString::fromLatin1(name)), nullptr) << name;
    // An unknown name gives null rather than an error.
    EXPECT_EQ(THtTemplateItem::GetFunction(u"nosuch"_qs), nullptr);
    EXPECT_EQ(TemplateFunctions()->Objects(0)->AsHtXML(u"f"_qs)->Code(), u"<f/>"_qs);
}

TEST(TemplateFunctions, TextFunctions)
{
    // The result may be longer than the input: one ß becomes two letters.
    EXPECT_EQ(Apply("upper", u"äb ß"_qs), u"ÄB SS"_qs);
    // The capital İ becomes two characters, an i and a combining dot above.
    EXPECT_EQ(Apply("lower", u"ÄB İ"_qs), u"äb i̇"_qs);
    EXPECT_EQ(Apply("trim", u" \t x y \r\n"_qs), u"x y"_qs);
    EXPECT_EQ(Apply("charstorects", u"ab"_qs),
              u"<div class=\"charrect\">a</div><div class=\"charrect\">b</div>"_qs);
    // The comment tag renders to nothing, so the function gets an empty text and writes no box at
    // all.
    EXPECT_EQ(Apply("charstorects", u"{{!}}"_qs), u""_qs);
    // A character outside the basic plane stays whole.
    EXPECT_EQ(Apply("charstorects", u"😀"_qs), u"<div class=\"charrect\">😀</div>"_qs);
}

TEST(TemplateFunctions, PadLeftPadsAndNeverCuts)
{
    // Each body is a width, one blank and the text to pad. For "5 ab" three blanks are added to
    // reach five characters. Only the first blank separates, so "4 a b" pads the three characters
    // "a b" with one blank. A width at or below the text's length, zero and negative ones
    // included, leaves the text as it is.
    const struct
    {
        const char16_t* body;
        const char16_t* expected;
    } cases[] = {
        {u"5 ab", u"   ab"}, {u"2 abcd", u"abcd"}, {u"4 abcd", u"abcd"},
        {u"0 x", u"x"},       {u"-3 x", u"x"},      {u"4 a b", u" a b"},
        {u"3 ", u"   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Apply("padleft", QString::fromUtf16(c.body)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.body).toStdString();

    EXPECT_EQ(ErrorText([] { Apply("padleft", u"x y"_qs); }), u"'x' is not a valid integer value"_qs);
    // Without a blank there is no width to read, hence the empty quotes in the message.
    EXPECT_EQ(ErrorText([] { Apply("padleft", u"abc"_qs); }), u"'' is not a valid integer value"_qs);
    EXPECT_EQ(ErrorText([] { Apply("padleft", u"2000000000 x"_qs); }),
              u"padleft width 2000000000 is larger than 1048576"_qs);
}

TEST(TemplateFunctions, DateFormatsTheClocksLocalTime)
{
    // The values all differ, so a mixed-up field shows: mm must give the month 03 and nn the
    // minutes 08.
    ScopedNowDateTime clock(EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0));
    EXPECT_EQ(Apply("date", u"dd.mm.yyyy hh:nn:ss"_qs), u"05.03.2024 07:08:09"_qs);
    EXPECT_EQ(Apply("DATE", u"yyyy"_qs), u"2024"_qs);
}

// The text an include section renders to, the template read from Folder.
QString Include(const QString& name, const QString& folder)
{
    // Parsing happens here, but the file is read during Render, so Folder has to be set in
    // between.
    THtTemplate t(u"{{#include}}"_qs + name + u"{{/include}}"_qs);
    t.Folder = folder;
    return t.Render();
}

TEST(TemplateFunctions, IncludeReadsTheFileInTheSystemCodePage)
{
    // The bytes written below spell the expected word only in this code page, so the test stops
    // here under another one.
    ASSERT_EQ(AnsiCodePage(), u"WINDOWS-1251"_qs);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"part.html"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>\xCF\xF0\xE8\xE2\xE5\xF2</p>"); // "Привет" in Windows-1251
    // Closing flushes the bytes before the template reads the file.
    file.close();
    EXPECT_EQ(Include(path, dir.path()), u"<p>Привет</p>"_qs);
    // A relative name is looked up from Folder and reaches the same file as the full path above.
    EXPECT_EQ(Include(u"part.html"_qs, dir.path()), u"<p>Привет</p>"_qs);

    const QString missing = dir.filePath(u"missing.html"_qs);
    const QString error = ErrorText([&] { Include(missing, dir.path()); });
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
}

TEST(TemplateFunctions, IncludeReadsOnlyBelowTheTemplatesFolderAndTheAllowedOnes)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(u"own"_qs);
    const QString allowed = dir.filePath(u"allowed"_qs);
    const QString outside = dir.filePath(u"outside"_qs);
    for (const QString& folder : {own, allowed, outside})
        QDir().mkpath(folder);
    const auto write = [](const QString& path, const QByteArray& bytes) {
        // Leaving the lambda closes f, so the content is written out before a template includes
        // it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(own + u"/part.html"_qs, "own");
    // An include inside an included file is printed, not followed: no recursion.
    write(own + u"/self.html"_qs, "{{#include}}self.html{{/include}}");
    write(allowed + u"/shared.html"_qs, "shared");
    write(outside + u"/secret.html"_qs, "secret");
    // The link's own path lies below own but its target does not, so the denial expected for
    // link.html shows that the target decides.
    QFile::link(outside + u"/secret.html"_qs, own + u"/link.html"_qs);

    SetTemplateIncludeFolders({allowed});
    const struct
    {
        QString name, folder, expected;
    } cases[] = {
        {u"part.html"_qs, own, u"own"_qs},
        {u"self.html"_qs, own, u"{{#include}}self.html{{/include}}"_qs},
        {allowed + u"/shared.html"_qs, own, u"shared"_qs},
        {allowed + u"/shared.html"_qs, QString(), u"shared"_qs},
        {u"shared.html"_qs, QString(), u"shared"_qs}, // relative to the first allowed folder
        {u"../outside/secret.html"_qs, own, u"Access denied: ../outside/secret.html"_qs},
        {outside + u"/secret.html"_qs, own, u"Access denied: "_qs + outside + u"/secret.html"_qs},
        {u"link.html"_qs, own, u"Access denied: link.html"_qs},
        {u"/dev/zero"_qs, own, u"Access denied: /dev/zero"_qs},
    };
    for (const auto& c : cases) {
        QString got;
        // A denial arrives as an exception; keeping its message in got lets one table hold both
        // texts and refusals.
        try {
            got = Include(c.name, c.folder);
        } catch (const Exception& e) {
            got = e.Message();
        }
        EXPECT_EQ(got, c.expected) << c.name.toStdString();
    }
    // A template made from text, with no folder allowed, includes nothing.
    SetTemplateIncludeFolders({});
    EXPECT_EQ(ErrorText([&] { Include(allowed + u"/shared.html"_qs, QString()); }),
              u"Access denied: "_qs + allowed + u"/shared.html"_qs);
}

TEST_F(TemplateFunctionRegistry, ReRegisteringReplacesAndUnregisteredNamesAreSections)
{
    // The body is rendered first, so the function receives "1" and returns "11".
    RegisterTemplateFunction(u"Twice"_qs, [](const QString& s) { return s + s; });
    EXPECT_EQ(Render(u"{{#twice}}{{a}}{{/twice}}"_qs), u"11"_qs);
    // Names match without regard to case, so this takes the place of the function registered as
    // "Twice".
    RegisterTemplateFunction(u"TWICE"_qs, [](const QString& s) { return u"<"_qs + s + u">"_qs; });
    EXPECT_EQ(Render(u"{{#twice}}{{a}}{{/twice}}"_qs), u"<1>"_qs);
    // Not registered: an ordinary section, here over the node "leaf".
    EXPECT_EQ(Render(u"{{#leaf}}{{v}}{{/leaf}}{{#nosuch}}x{{/nosuch}}"_qs), u"L"_qs);
}
