#include "html/reports/templates/template_builtins.h"

#include "html/markup/strings/text_routines.h"
#include "html/reports/templates/template_error.h"
#include "html/reports/templates/template.h"
#include "html/reports/templates/template_functions.h"
#include "html/reports/templates/template_text.h"
#include "platform/system/clock.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/conversions.h"
#include "platform/system/local_files.h"

#include <mutex>

namespace {

// A width beyond this is a mistake in the template, not a layout: padding to it would
// only exhaust memory.
constexpr int32_t MaxPadWidth = 1 << 20;

// Case mapping is Unicode's, the same on every machine whatever its locale.
QString Upper(const QString& S)
{
    return S.toUpper();
}

QString Lower(const QString& S)
{
    return S.toLower();
}

QString Trim(const QString& S)
{
    return TrimTemplateText(S);
}

std::mutex IncludeFoldersLock;
QStringList IncludeFolders;

// The file named by the body, in the 8-bit code page the system is set to. Templates come
// from others, so the file must lie below the template's own folder (where relative names
// start) or one the host allows; a name leading elsewhere, a file that is not a regular
// one or is too large, and a file that cannot be read raise EFileError naming the file.
// The included text is printed as it is, never rendered, so includes cannot recurse.
QString Include(const QString& S)
{
    QStringList folders;
    const QString own = THtTemplate::RenderingFolder();
    if (!own.isEmpty())
        folders << own;
    folders << TemplateIncludeFolders();
    return FromAnsi(ReadLocalFile(S, folders));
}

// One div per character; a character outside the basic plane (a surrogate pair) stays
// whole in its div rather than being split into two halves that are no text at all.
QString CharsToRects(const QString& S)
{
    QString result;
    result.reserve(S.size() * 28);
    for (qsizetype i = 0; i < S.size(); ++i) {
        const qsizetype length = (S[i].isHighSurrogate() && i + 1 < S.size() && S[i + 1].isLowSurrogate()) ? 2 : 1;
        result += QLatin1String("<div class=\"charrect\">");
        result += QStringView(S).sliced(i, length);
        result += QLatin1String("</div>");
        i += length - 1;
    }
    return result;
}

// "N text": the text after the first blank, padded on the left with blanks to N
// characters; a longer text is left whole. The part before the first blank must be a
// whole number (a body without a blank has an empty one).
QString PadLeft(const QString& S)
{
    const qsizetype blank = S.indexOf(u' ');
    const int32_t width = StrToInt(blank < 0 ? QString() : S.left(blank));
    if (width > MaxPadWidth)
        throw EHtTemplate(QStringLiteral("padleft width %1 is larger than %2").arg(width).arg(MaxPadWidth));
    const QString text = blank < 0 ? QString() : S.mid(blank + 1);
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), u' ') + text;
}

QString Date(const QString& S)
{
    return FormatDateTime(S, NowDateTime());
}

} // namespace

void RegisterStandardTemplateFunctions()
{
    RegisterTemplateFunction(QStringLiteral("upper"), Upper);
    RegisterTemplateFunction(QStringLiteral("lower"), Lower);
    RegisterTemplateFunction(QStringLiteral("trim"), Trim);
    RegisterTemplateFunction(QStringLiteral("include"), Include);
    RegisterTemplateFunction(QStringLiteral("charstorects"), CharsToRects);
    RegisterTemplateFunction(QStringLiteral("padleft"), PadLeft);
    RegisterTemplateFunction(QStringLiteral("date"), Date);
}

QStringList TemplateIncludeFolders()
{
    std::lock_guard lock(IncludeFoldersLock);
    return IncludeFolders;
}

void SetTemplateIncludeFolders(const QStringList& Folders)
{
    std::lock_guard lock(IncludeFoldersLock);
    IncludeFolders = Folders;
}
