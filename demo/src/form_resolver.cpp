// The main window's URL resolver: "/file/" addresses read files inside the program's
// folder, "/form/" addresses the window's pictures and image-list items; text answers are
// cached for the whole run.
#include "demo/src/main_form.h"

#include "demo/src/string_rec.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/exception.h"
#include "platform/system/local_files.h"

#include <QStringList>
#include <optional>

namespace {

const QString FilePrefix = QStringLiteral("/file/");
const QString FormPrefix = QStringLiteral("/form/");

// The cache key of a URL. File names on this system tell letter cases apart, so "/file/"
// URLs are kept as they are; "/form/" URLs name components, whose names ignore case, and
// are kept with ASCII letters folded so that every spelling finds one entry.
QString CacheKey(const QString& URL)
{
    if (!URL.startsWith(FormPrefix))
        return URL;
    QString key = URL;
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}

// A decimal index of plain digits that fits an integer; none for anything else.
std::optional<int32_t> ItemIndex(const QString& Text)
{
    if (Text.isEmpty() || Text.size() > 9)
        return std::nullopt;
    for (const QChar c : Text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return Text.toInt();
}

// What "FORM/NAME[/INDEX]" names: a picture, or an item of an image list.
struct TFormImage
{
    const QByteArray* Picture = nullptr;
    const TCustomImageList* List = nullptr;
    int32_t Index = 0;
};

TFormImage FindFormImage(const TFormImageRegistry& Images, const QString& Rest)
{
    const QStringList segments = Rest.split(u'/');
    if (segments.size() >= 2) {
        if (const QByteArray* picture = Images.Picture(segments[0], segments[1]))
            return {picture, nullptr, 0};
        const TCustomImageList* list = Images.ImageList(segments[0], segments[1]);
        const std::optional<int32_t> index = segments.size() > 2 ? ItemIndex(segments[2]) : std::nullopt;
        // An index outside the list names no item: no blank picture stands in for it.
        if (list && index && *index < list->Count())
            return {nullptr, list, *index};
    }
    throw Exception(QStringLiteral("Not found: ") + Rest);
}

} // namespace

QString TForm1::TreeGetUrl(THtDocument* Sender, const QString& URL, TElement* Element)
{
    if (URL.startsWith(u"http"))
        return {};
    std::lock_guard lock(GetImageSection);
    const int32_t index = ImgCache.IndexOf(CacheKey(URL));
    if (index >= 0)
        return static_cast<TStringRec*>(ImgCache.Objects(index))->s;
    return GetImage(Sender, URL, Element);
}

QString TForm1::GetImage(THtDocument*, const QString& URL, TElement*)
{
    // Re-entrant: TreeGetUrl calls it holding the lock already.
    std::lock_guard lock(GetImageSection);
    try {
        const QString key = CacheKey(URL);
        const int32_t index = ImgCache.IndexOf(key);
        if (index >= 0)
            return static_cast<TStringRec*>(ImgCache.Objects(index))->s;
        QString result;
        if (URL.startsWith(FilePrefix))
            result = FetchFile(URL.mid(FilePrefix.size()));
        else if (URL.startsWith(FormPrefix))
            result = FetchFormImage(URL.mid(FormPrefix.size()));
        // Only answers are kept: a file that appears later is read then.
        if (!result.isEmpty())
            ImgCache.AddObject(key, std::make_unique<TStringRec>(result));
        return result;
    } catch (...) {
        // A missing file or component, a bad index: the document shows no image.
        return {};
    }
}

QByteArray TForm1::TreeGetImage(THtDocument*, const QString& URL, TElement*)
{
    try {
        if (URL.startsWith(FilePrefix))
            return FetchFileBytes(URL.mid(FilePrefix.size()));
        if (URL.startsWith(FormPrefix))
            return FetchFormImageBytes(URL.mid(FormPrefix.size()));
    } catch (...) {
    }
    return {};
}

QByteArray TForm1::FetchFileBytes(const QString& Name) const
{
    // The reader keeps to the program's folder: "..", absolute paths and links that lead
    // elsewhere are refused, as are a missing file and an empty name. Names use "/" as
    // this system's separator.
    return THtDocument::ImageFileDatatoBytes(Name, ReadLocalFile(Name, fProgramFolder));
}

QString TForm1::FetchFile(const QString& Name) const
{
    return BytesToLatin1String(FetchFileBytes(Name));
}

QByteArray TForm1::FetchFormImageBytes(const QString& Rest) const
{
    const TFormImage found = FindFormImage(fFormImages, Rest);
    return found.Picture ? *found.Picture : THtDocument::ImageListItemtoBytes(*found.List, found.Index);
}

QString TForm1::FetchFormImage(const QString& Rest) const
{
    const TFormImage found = FindFormImage(fFormImages, Rest);
    return found.Picture ? BytesToLatin1String(*found.Picture) : THtDocument::ImageListItem(*found.List, found.Index);
}
