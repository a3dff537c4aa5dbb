#pragma once

#include "Libs/inspector/prop_editor.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace framework {

class TNodescope;

// One row of the inspector: its row editor (owned by the row), its level in the tree
// (0 for top-level rows), whether it can be expanded (paSubProperties when it was made)
// and whether it is.
struct TZEditor
{
    std::unique_ptr<TXMLPropEditor> peEditor;
    int32_t peIdent = 0;
    bool peNode = false;
    bool peExpanded = false;
};
using PZEditor = TZEditor*;

// The inspector's rows in display order; it owns them.
class TZEditorList
{
public:
    explicit TZEditorList(TNodescope* PropList) : FPropList(PropList) {}
    TZEditorList(const TZEditorList&) = delete;
    TZEditorList& operator=(const TZEditorList&) = delete;
    ~TZEditorList() { Clear(); }

    int32_t Count() const { return int32_t(fItems.size()); }
    // Appends Editor, or inserts it at Index (clamped to the list).
    void Add(std::unique_ptr<TZEditor> Editor);
    void Insert(int32_t Index, std::unique_ptr<TZEditor> Editor);
    // The row at Index; null outside the list.
    PZEditor GetEditor(int32_t Index) const;
    // Frees the row at Index (its row editor with it) and takes it out of the list.
    void DeleteEditor(int32_t Index);
    // Frees every row, last first (child rows go before the rows that made them).
    void Clear();
    // The first row at or after StartIndex whose caption is PropName exactly; -1 for none.
    int32_t IndexOfPropName(const QString& PropName, int32_t StartIndex) const;
    // The row that a path of captions joined with backslashes names: each caption is
    // looked for after the row the one before it found, expanding a collapsed row on the
    // way when more captions follow. The last row found; -1 when the first caption is not
    // found (or the path is empty).
    int32_t FindPropName(const QString& Path);

    // The inspector the rows belong to.
    TNodescope* FPropList;

private:
    std::vector<std::unique_ptr<TZEditor>> fItems;
};

} // namespace framework
