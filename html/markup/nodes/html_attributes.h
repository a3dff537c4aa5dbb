#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

class TFastString;

// The attributes of a tag: a sorted list of names, each with its value. Names are
// compared ignoring the case of ASCII letters, so two names that differ only in case
// are one attribute.
//
// The names and values live side by side in one heap block (a count, a capacity, then
// the pairs), so a list costs one block whatever its length and no object per entry.
// A list that was never given a block is empty and unallocated (Allocated); emptying a
// list keeps its block. Moving a list hands its block over. Adding or deleting an entry
// moves the entries after it, so a reference to a name or value holds only until the
// list next changes.
class THtAttributes
{
public:
    THtAttributes() = default;
    ~THtAttributes();
    THtAttributes(THtAttributes&& other) noexcept : fBlock(other.fBlock) { other.fBlock = nullptr; }
    THtAttributes& operator=(THtAttributes&& other) noexcept;
    THtAttributes(const THtAttributes&) = delete;
    THtAttributes& operator=(const THtAttributes&) = delete;

    // Whether the list has its block: it had an attribute once and was not reset since.
    bool Allocated() const { return fBlock != nullptr; }
    // Frees the block and its entries.
    void Reset();

    int32_t Count() const { return fBlock ? fBlock->Count : 0; }
    // The name and the value at index; both raise the list index error outside 0..Count-1.
    const QString& Names(int32_t index) const { return Item(index).Name; }
    const QString& Get(int32_t index) const { return Names(index); }
    const QString& GetValue(int32_t index) const { return Item(index).Value; }
    const QString& Values(int32_t index) const { return GetValue(index); }

    // Binary search: index is the first entry not below name, so on success the entry.
    bool Find(QStringView name, int32_t& index) const;
    int32_t IndexOf(QStringView name) const;
    void Delete(int32_t index);
    // Removes every entry; the block stays for the entries to come.
    void Clear();

    // The value of the named attribute; empty when it is absent.
    QString GetAttribute(QStringView name) const;
    QString Attr(QStringView name) const { return GetAttribute(name); }
    // Replaces the value of an existing name (keeping its spelling) or inserts the name
    // at its sorted place.
    void SetAttribute(const QString& name, const QString& value);

    // The entries moved into a new list whose block holds exactly their number; this
    // list is left empty with its block kept, so that a builder reuses it.
    THtAttributes TakeExact();

    // name="value" pairs separated by one space, empty values included.
    QString AsString() const;
    // Appends ' name="value"' for every attribute; attributes with an empty value are left
    // out unless keepEmptyValues is set.
    void FastAsString(TFastString& FS, bool keepEmptyValues = false) const;

private:
    struct TEntry
    {
        QString Name;
        QString Value;
    };
    // Followed in the same allocation by Capacity entries, the first Count constructed.
    struct TBlock
    {
        int32_t Count;
        int32_t Capacity;
        TEntry* Entries() { return reinterpret_cast<TEntry*>(this + 1); }
    };
    static_assert(sizeof(TBlock) % alignof(TEntry) == 0);

    static TBlock* NewBlock(int32_t capacity);
    static void FreeBlock(TBlock* block);
    const TEntry& Item(int32_t index) const;
    void Insert(int32_t index, QString name, QString value);

    TBlock* fBlock = nullptr;
};

// "&" -> "&amp;", the double quote -> "&quot;", "<" -> "&lt;".
QString EscapeAttrValue(const QString& text);
// "&" -> "&amp;", "<" -> "&lt;" (unless escapeLt is cleared) and the double quote ->
// "&quot;" with escapeQuote. The text is shared, not copied, when nothing is replaced.
QString EscapeMarkup(const QString& text, bool escapeQuote, bool escapeLt = true);
// Appends text to out escaped as EscapeMarkup escapes it, run by run, without a copy of
// the whole text first (a value of many megabytes is written once).
void AppendEscapedMarkup(QString& out, QStringView text, bool escapeQuote, bool escapeLt = true);
