/*
 * Writes tiles as HTML links and keeps them in an ordered list that owns them. A tile without a
 * colour gets one as it enters the list, because the markup prints the colour as it stands and
 * does no palette lookup itself. Access and moves by index share one range check that raises,
 * while the searches report a miss by their return value.
 */
#include "html/controls/tiles/metro_item.h"

#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<uint32_t, 11> Palette = {0xA4A400, 0x779510, 0x1BA1E2, 0xE51400, 0xAA00FF, 0x00ABA9,
                                              0x76608A, 0x7FC800, 0x008A00, 0x647687, 0xB81B6C};

// The id goes inside a double-quoted attribute: what would end it or start markup is
// written as a character reference, so any id reads back as itself.
QString AttributeText(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"; break;
        case u'"': out += u"&quot;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

uint32_t MetroPaletteColor(int32_t ImageIndex)
{
    const int32_t n = int32_t(Palette.size());
    // The remainder takes the sign of the dividend, so adding n and reducing again brings it into
    // 0 to 10: -1 gives -1, then 10, the last colour, and 12 gives 1.
    return Palette[size_t(((ImageIndex % n) + n) % n)];
}

THtMetroItem::THtMetroItem(const QString& AId, const QString& ACaption, const QString& ADescription,
                           const QString& AInfo, int32_t AImageIndex, uint32_t AColor)
    : Id(AId), Caption(ACaption), Description(ADescription), Info(AInfo), ImageIndex(AImageIndex), Color(AColor)
{
}

QString THtMetroItem::AsHTML(int32_t ItemWidth, int32_t ItemHeight) const
{
    // The precision keeps leading zeros: 0x00ABA9 becomes 00aba9, so six digits follow the e0 in
    // the style.
    const QString colour = Format(QStringLiteral("%.6x"), {Color});
    const bool wide = Caption.size() > 20 || Description.size() > 50;
    // Doubled in 64 bits, since twice a large int32_t width would overflow.
    const QString width = QString::number(wide ? int64_t(ItemWidth) * 2 : int64_t(ItemWidth));
    const QString height = QString::number(ItemHeight);
    return Format(QStringLiteral("<a id=\"%s\" class=\"panel\" style=\"background-color: #e0%s; width: %spx; "
                                 "height: %spx;\"><div class=\"info\">%s</div><table style=\"width: 100%%\"><tr><td "
                                 "style=\"vertical-align: top\"><img src=\"%d\"/></td><td><div "
                                 "class=\"paneltitle\">%s</div><div class=\"desc\">%s</div></td></tr></table></a>"),
                  {AttributeText(Id), colour, width, height, Info, ImageIndex, Caption, Description});
}

THtMetroItem* THtMetroList::AddItem(std::unique_ptr<THtMetroItem> AItem)
{
    // Taken before the move below, which leaves AItem empty.
    THtMetroItem* item = AItem.get();
    if (!item)
        return nullptr;
    // Because 0 means no colour, pure black cannot be kept through this call.
    if (item->Color == 0)
        item->Color = MetroPaletteColor(item->ImageIndex);
    fItems.push_back(std::move(AItem));
    return item;
}

THtMetroItem* THtMetroList::FindItem(const QString& Id) const
{
    for (const auto& item : fItems)
        if (item->Id == Id)
            return item.get();
    return nullptr;
}

void THtMetroList::CheckIndex(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EStringListError(Format(QStringLiteral("List index out of bounds (%d)"), {Index}));
}

THtMetroItem* THtMetroList::GetItem(int32_t Index) const
{
    CheckIndex(Index);
    return fItems[size_t(Index)].get();
}

int32_t THtMetroList::IndexOf(const THtMetroItem* Item) const
{
    // Compares addresses, not Ids. AddItem turns null away, so a null Item gives -1.
    const auto it = std::find_if(fItems.begin(), fItems.end(), [Item](const auto& p) { return p.get() == Item; });
    return it == fItems.end() ? -1 : int32_t(it - fItems.begin());
}

void THtMetroList::Move(int32_t CurIndex, int32_t NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    // Both checks come before the first change, so a bad index leaves the order as it was.
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    std::unique_ptr<THtMetroItem> item = std::move(fItems[size_t(CurIndex)]);
    fItems.erase(fItems.begin() + CurIndex);
    // NewIndex counts in the list without the item: moving 0 to 2 in A B C leaves B C, then
    // inserts at the end for B C A.
    fItems.insert(fItems.begin() + NewIndex, std::move(item));
}
