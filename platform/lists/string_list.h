#pragma once

#include "platform/lists/duplicates.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

// The platform's string list: texts with one object pointer each, in the order they were
// added or, when Sorted, in the order of the virtual CompareStrings (by default the
// platform's case-insensitive AnsiCompareText). Find, IndexOf on a sorted list, Add to a
// sorted list and Sort all compare through CompareStrings, so a derived list changes the
// order in one place. The list never frees its objects.
//
// Errors are EStringListError with the texts "SListIndexError" (an index outside the
// list), "SSortedListError" (placing a text by hand in a sorted list) and
// "SDuplicateString" (Add of a text already present under dupError); the list is
// unchanged after each, and after a CompareStrings that raises.
class TStringList : public TObjectBase
{
public:
    TStringList() = default;
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;
    ~TStringList() override = default;

    int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
    const QString& Strings(int32_t index) const;
    void Put(int32_t index, const QString& s);
    TObjectBase* Objects(int32_t index) const;
    void PutObject(int32_t index, TObjectBase* object);

    // On a sorted list a text already present is handled as Duplicates says; under
    // dupIgnore the old entry's index is returned and nothing is added.
    int32_t Add(const QString& s) { return AddObject(s, nullptr); }
    int32_t AddObject(const QString& s, TObjectBase* object);
    void Insert(int32_t index, const QString& s) { InsertObject(index, s, nullptr); }
    void InsertObject(int32_t index, const QString& s, TObjectBase* object);
    void Delete(int32_t index);
    void Clear() { fItems.clear(); }
    // Brackets a run of changes; nested pairs count. The list has no change notice of its
    // own yet, so the count is all a caller can read.
    void BeginUpdate() { ++fUpdateCount; }
    void EndUpdate()
    {
        if (fUpdateCount > 0)
            --fUpdateCount;
    }
    int32_t UpdateCount() const { return fUpdateCount; }

    bool Sorted() const { return fSorted; }
    void SetSorted(bool value); // sorts first when turned on
    TDuplicates Duplicates() const { return fDuplicates; }
    void SetDuplicates(TDuplicates value) { fDuplicates = value; }

    // Binary search of a sorted list: Index is the first entry not below s, so on success
    // the first of equal entries, otherwise where s would go.
    bool Find(QStringView s, int32_t& index) const;
    // Find on a sorted list, a linear search otherwise; -1 when absent.
    int32_t IndexOf(QStringView s) const;
    int32_t IndexOfObject(const TObjectBase* object) const;
    // Puts the entries in CompareStrings order (equal texts keep their order).
    void Sort();

    virtual int CompareStrings(QStringView a, QStringView b) const;

    // The whole list as text, each entry followed by a line feed; setting it splits at
    // CR LF, LF or CR (a last line without its break counts).
    QString Text() const;
    void SetText(const QString& value);
    // The entries separated by commas; an entry that is empty or holds a blank, a
    // control character, a comma or a quote is quoted with '"' and its quotes doubled.
    // Setting it reads quoted entries and, outside quotes, splits at commas and blanks.
    QString CommaText() const;
    void SetCommaText(const QString& value);
    // "name=value" entries: the name before the first "=", compared ignoring ASCII case.
    QString Names(int32_t index) const;
    int32_t IndexOfName(QStringView name) const;
    // The value of the first entry of that name; empty when there is none.
    QString Values(QStringView name) const;
    // Replaces the value of that name, appends the entry when the name is new, and
    // deletes the entry when value is empty.
    void SetValues(const QString& name, const QString& value);
    // Text as UTF-8. Loading reads UTF-8 (with or without its mark), and text that is not
    // UTF-8 in the system 8-bit code page. A file that cannot be read or written raises
    // EFileError and leaves the list as it was.
    void SaveToFile(const QString& FileName) const;
    void LoadFromFile(const QString& FileName);

private:
    struct Item
    {
        QString Str;
        TObjectBase* Obj = nullptr;
    };

    int32_t CheckIndex(int32_t index, int32_t limit) const;

    std::vector<Item> fItems;
    bool fSorted = false;
    TDuplicates fDuplicates = dupIgnore;
    int32_t fUpdateCount = 0;
};
