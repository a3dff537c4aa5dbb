/*
 * Holds attributes in one heap block, a header with room for the entries, and writes them out as
 * escaped markup. Find yields an entry's index or the place where it belongs; SetAttribute hands
 * that place to Insert, so the list stays in CompareText order without sorting. Only the first
 * Count entries of a block are live objects and the rest is raw memory, so each change must
 * construct, assign or destroy accordingly.
 */
#include "html/markup/nodes/html_attributes.h"

#include "html/markup/strings/fast_string.h"

#include "platform/lists/sorted_search.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

THtAttributes::~THtAttributes()
{
    Reset();
}

THtAttributes& THtAttributes::operator=(THtAttributes&& other) noexcept
{
    // Moving a list onto itself would otherwise free its own entries.
    if (this != &other) {
        Reset();
        fBlock = other.fBlock;
        other.fBlock = nullptr;
    }
    return *this;
}

THtAttributes::TBlock* THtAttributes::NewBlock(int32_t capacity)
{
    void* memory = ::operator new(sizeof(TBlock) + sizeof(TEntry) * static_cast<size_t>(capacity));
    return new (memory) TBlock{0, capacity};
}

void THtAttributes::FreeBlock(TBlock* block)
{
    std::destroy_n(block->Entries(), block->Count);
    ::operator delete(block);
}

void THtAttributes::Reset()
{
    if (fBlock)
        FreeBlock(std::exchange(fBlock, nullptr));
}

const THtAttributes::TEntry& THtAttributes::Item(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError(QStringLiteral("SListIndexError"));
    return fBlock->Entries()[index];
}

bool THtAttributes::Find(QStringView name, int32_t& index) const
{
    // Without a block the search covers no entries, so the null pointer is not read.
    const TEntry* entries = fBlock ? fBlock->Entries() : nullptr;
    return FindFirstNotBelow(Count(), [&](int32_t i) { return CompareText(entries[i].Name, name); }, index);
}

int32_t THtAttributes::IndexOf(QStringView name) const
{
    int32_t index;
    return Find(name, index) ? index : -1;
}

void THtAttributes::Delete(int32_t index)
{
    Item(index); // raises outside the list
    TEntry* entries = fBlock->Entries();
    // Deleting index 1 of four moves entries 2 and 3 down one place, then destroys the emptied
    // slot 3. The capacity stays.
    std::move(entries + index + 1, entries + fBlock->Count, entries + index);
    std::destroy_at(entries + --fBlock->Count);
}

void THtAttributes::Clear()
{
    // Unlike Reset, this keeps the block, so the list can be refilled without allocating.
    if (fBlock) {
        std::destroy_n(fBlock->Entries(), fBlock->Count);
        fBlock->Count = 0;
    }
}

QString THtAttributes::GetAttribute(QStringView name) const
{
    int32_t index;
    if (Find(name, index))
        return fBlock->Entries()[index].Value;
    return QString();
}

void THtAttributes::SetAttribute(const QString& name, const QString& value)
{
    int32_t index;
    // An existing entry keeps the spelling of its name; only the value changes.
    if (Find(name, index))
        fBlock->Entries()[index].Value = value;
    else
        Insert(index, name, value);
}

// The name and value are copies: they may be entries of this list, which a new block
// replaces. A full block is replaced by one of twice its capacity; the parser's working
// list thus grows in few steps, and TakeExact trims what a node keeps.
void THtAttributes::Insert(int32_t index, QString name, QString value)
{
    const int32_t count = Count();
    if (!fBlock || count == fBlock->Capacity) {
        // Grown from nothing, the capacity runs 1, 2, 4, 8.
        TBlock* block = NewBlock(count > 0 ? count * 2 : 1);
        TEntry* to = block->Entries();
        if (fBlock) {
            TEntry* from = fBlock->Entries();
            // The entries move around a gap at index: with three entries and index 1, entry 0
            // stays first and entries 1 and 2 land at 2 and 3.
            std::uninitialized_move(from, from + index, to);
            std::uninitialized_move(from + index, from + count, to + index + 1);
            FreeBlock(fBlock); // destroys the emptied entries
        }
        std::construct_at(to + index, TEntry{std::move(name), std::move(value)});
        block->Count = count + 1;
        fBlock = block;
        return;
    }
    TEntry* entries = fBlock->Entries();
    if (index == count) {
        std::construct_at(entries + count, TEntry{std::move(name), std::move(value)});
    } else {
        // The slot at count is raw memory, so the last entry is constructed there; the others
        // shift by assignment, from the back so that none is overwritten. With four entries and
        // index 1, entry 3 goes to 4, then 2 to 3 and 1 to 2.
        std::construct_at(entries + count, std::move(entries[count - 1]));
        std::move_backward(entries + index, entries + count - 1, entries + count);
        entries[index] = TEntry{std::move(name), std::move(value)};
    }
    ++fBlock->Count;
}

THtAttributes THtAttributes::TakeExact()
{
    THtAttributes result;
    const int32_t count = Count();
    if (count == 0)
        return result;
    // The result gets a block with no spare room, while this list keeps its own for reuse. An
    // empty list gives a result without a block.
    result.fBlock = NewBlock(count);
    std::uninitialized_move(fBlock->Entries(), fBlock->Entries() + count, result.fBlock->Entries());
    result.fBlock->Count = count;
    // Moved-from entries are still live objects and have to be destroyed.
    Clear();
    return result;
}

QString THtAttributes::AsString() const
{
    QString result;
    for (int32_t i = 0; i < Count(); ++i) {
        if (i > 0)
            result += u' ';
        result += Get(i);
        result += u"=\"";
        result += EscapeAttrValue(GetValue(i));
        result += u'"';
    }
    return result;
}

void THtAttributes::FastAsString(TFastString& FS, bool keepEmptyValues) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        const QString& value = GetValue(i);
        if (value.isEmpty() && !keepEmptyValues)
            continue;
        // The space comes before every attribute written, the first included, so the text can
        // directly follow a tag name; AsString puts spaces only between attributes.
        FS.Add(u" ").Add(Get(i)).Add(u"=\"").Add(EscapeAttrValue(value)).Add(u"\"");
    }
}

namespace {

bool IsMarkupSpecial(char16_t c, bool escapeQuote, bool escapeLt)
{
    return c == u'&' || (escapeLt && c == u'<') || (escapeQuote && c == u'"');
}

} // namespace

void AppendEscapedMarkup(QString& out, QStringView text, bool escapeQuote, bool escapeLt)
{
    // done marks the start of the text not yet copied. For "a&b" the loop writes the a and the
    // escaped ampersand and sets done to 2; the last append adds the b.
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!IsMarkupSpecial(c, escapeQuote, escapeLt))
            continue;
        out.append(text.mid(done, i - done));
        out.append(c == u'&' ? QStringView(u"&amp;") : c == u'<' ? QStringView(u"&lt;") : QStringView(u"&quot;"));
        done = i + 1;
    }
    out.append(text.mid(done));
}

QString EscapeMarkup(const QString& text, bool escapeQuote, bool escapeLt)
{
    const auto special = [escapeQuote, escapeLt](QChar c) { return IsMarkupSpecial(c.unicode(), escapeQuote, escapeLt); };
    // Text with nothing to escape is returned as it is, without building a new string.
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    AppendEscapedMarkup(result, text, escapeQuote, escapeLt);
    return result;
}

QString EscapeAttrValue(const QString& text)
{
    // Quotes are escaped because the value is written between double quotes.
    return EscapeMarkup(text, true);
}
