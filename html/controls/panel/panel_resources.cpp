// What the panel's document asks for by URL: text through the image list, the host's
// handler or the engine-wide one; image bytes through the host, the image list or a
// file beside the program.
#include "html/controls/panel/ht_panel.h"

#include "platform/images/image_list.h"

#include <optional>

namespace {

// The index a URL of decimal digits (with an optional sign) names; none for other
// text and for numbers beyond the integer range.
std::optional<int32_t> ImageIndex(const QString& Url)
{
    bool ok = false;
    const int32_t index = Url.toInt(&ok, 10);
    if (!ok || Url.trimmed() != Url)
        return std::nullopt;
    return index;
}

} // namespace

QString THtPanel::DoGetURL(THtDocument* Sender, const QString& Url, TElement* Element)
{
    if (fImageList)
        if (const std::optional<int32_t> index = ImageIndex(Url))
            return THtDocument::ImageListItem(*fImageList, *index);
    if (OnGetURL)
        return OnGetURL(Sender, Url, Element);
    return HtGlobal().GetURL(Sender, Url, nullptr);
}

QByteArray THtPanel::DoGetImage(THtDocument* Sender, const QString& Url, TElement* Element)
{
    if (OnGetImage)
        return OnGetImage(Sender, Url, Element);
    if (fImageList)
        if (const std::optional<int32_t> index = ImageIndex(Url))
            return THtDocument::ImageListItemtoBytes(*fImageList, *index);
    if (Url.startsWith(u"http:"))
        return {};
    QString name = Url;
    if (name.startsWith(u"file://"))
        name.remove(0, 7);
    // Only files inside the program's folder are read: "..", links and absolute paths
    // elsewhere give nothing.
    return THtDocument::ImageFiletoBytes(name);
}
