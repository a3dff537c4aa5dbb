#include "html/markup/css/css_style_map.h"

#include "html/markup/css/css_style_sheet.h"
#include "html/markup/strings/case_fold.h"

#include <algorithm>

size_t TCSSStyleMap::TKeyHash::operator()(QStringView key) const noexcept
{
    return LoweredHash(key);
}

bool TCSSStyleMap::TKeyEqual::operator()(QStringView a, QStringView b) const noexcept
{
    return SameLowered(a, b);
}

TCSSStyleMap::TCSSStyleMap() = default;

TCSSStyleMap::~TCSSStyleMap() = default;

namespace {

TFiledSelector Filed(TCSSSelector* s)
{
    TFiledSelector f{s, {}};
    const std::span<const size_t> keys = AncestorKeysOf(*s);
    std::copy_n(keys.begin(), std::min<size_t>(keys.size(), TFiledSelector::kKeys), f.Keys);
    return f;
}

} // namespace

void TCSSStyleMap::AddSelector(const QString& Key, TCSSSelector* SL)
{
    const auto it = fIndex.find(QStringView(Key));
    TEntry* entry;
    if (it != fIndex.end()) {
        entry = &fEntries[it->second];
    } else {
        QString key = LoweredText(Key);
        fEntries.push_back({key, std::make_unique<TCSSSelectors>(false), {}});
        entry = &fEntries.back();
        fIndex.emplace(std::move(key), Count() - 1);
    }
    TCSSSelectors& list = *entry->List;
    const bool added = Key.size() == 1 && Key[0] == u'*' ? list.DistinctAdd(SL) : (list.Add(SL), true);
    if (added) {
        entry->Filed.push_back(Filed(SL));
        fInOrder.Add(SL);
    }
}

TCSSSelectors* TCSSStyleMap::FindList(QStringView Key) const
{
    const auto it = fIndex.find(Key);
    return it == fIndex.end() ? nullptr : fEntries[it->second].List.get();
}

std::span<const TFiledSelector> TCSSStyleMap::FindFiled(QStringView Key) const
{
    const auto it = fIndex.find(Key);
    return it == fIndex.end() ? std::span<const TFiledSelector>() : fEntries[it->second].Filed;
}

namespace {

void RemoveSelectorsOf(TCSSSelectors& list, const TCSSSection* SC)
{
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (list[i]->Section == SC)
            list.Delete(i);
}

} // namespace

void TCSSStyleMap::RemoveSection(const TCSSSection* SC)
{
    for (TEntry& e : fEntries) {
        RemoveSelectorsOf(*e.List, SC);
        std::erase_if(e.Filed, [SC](const TFiledSelector& f) { return f.Selector->Section == SC; });
    }
    RemoveSelectorsOf(fInOrder, SC);
}

void TCSSStyleMap::Clear()
{
    fIndex.clear();
    fEntries.clear();
    fInOrder.Clear();
}

void TCSSStyleMap::Trim()
{
    for (TEntry& e : fEntries)
        e.Filed.shrink_to_fit();
}
