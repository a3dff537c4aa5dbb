/*
 * Keeps the inspector's rows in display order and finds them by caption. Positions outside the
 * list are clamped, ignored or answered with null. A path search works down the flat list caption
 * by caption and has FPropList expand collapsed rows on the way.
 */
#include "Libs/inspector/zeditor_list.h"

#include "Libs/inspector/nodescope.h"

#include <algorithm>

namespace framework {

void TZEditorList::Add(std::unique_ptr<TZEditor> Editor)
{
    fItems.push_back(std::move(Editor));
}

void TZEditorList::Insert(int32_t Index, std::unique_ptr<TZEditor> Editor)
{
    Index = std::clamp(Index, 0, Count());
    fItems.insert(fItems.begin() + Index, std::move(Editor));
}

PZEditor TZEditorList::GetEditor(int32_t Index) const
{
    return Index >= 0 && Index < Count() ? fItems[size_t(Index)].get() : nullptr;
}

void TZEditorList::DeleteEditor(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // The record leaves the list first: whatever its row editor does while it ends
    // finds a list without it.
    std::unique_ptr<TZEditor> record = std::move(fItems[size_t(Index)]);
    fItems.erase(fItems.begin() + Index);
}

void TZEditorList::Clear()
{
    // The list is asked again on each pass, so a row editor that changes the list while it ends
    // does not upset the loop.
    while (!fItems.empty()) {
        std::unique_ptr<TZEditor> record = std::move(fItems.back());
        fItems.pop_back();
    }
}

int32_t TZEditorList::IndexOfPropName(const QString& PropName, int32_t StartIndex) const
{
    for (int32_t i = std::max(StartIndex, 0); i < Count(); ++i)
        if (fItems[size_t(i)]->peEditor->GetName() == PropName)
            return i;
    return -1;
}

int32_t TZEditorList::FindPropName(const QString& Path)
{
    if (Path.isEmpty())
        return -1;
    const QStringList captions = Path.split(QLatin1Char('\\'));
    int32_t found = -1;
    for (qsizetype k = 0; k < captions.size(); ++k) {
        // The search resumes one row below the last hit: with A found at row 2, the B of "A\B" is
        // looked for from row 3. If B is missing, 2 is the answer.
        const int32_t index = IndexOfPropName(captions[k], found + 1);
        if (index < 0)
            break;
        found = index;
        const PZEditor row = GetEditor(index);
        if (k + 1 < captions.size() && row->peNode && !row->peExpanded && FPropList)
            FPropList->ExpandRow(index);
    }
    return found;
}

} // namespace framework
