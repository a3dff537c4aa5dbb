/*
 * Keeps short names in a direct-mapped table: a name is hashed as it will be stored, one slot is
 * compared, and a miss overwrites that slot. The reference returned is to the slot itself, so a
 * later call may change its text.
 */
#include "html/markup/strings/name_cache.h"

#include "platform/runtime/char_classes.h"

namespace {

} // namespace

const QString& TNameCache::Get(QStringView name, bool lowerCase)
{
    const char16_t* chars = reinterpret_cast<const char16_t*>(name.utf16());
    const qsizetype length = name.size();
    uint32_t hash = 2166136261u;
    bool hasUpper = false;
    for (qsizetype i = 0; i < length; ++i) {
        char16_t c = chars[i];
        if (lowerCase && c >= u'A' && c <= u'Z') {
            c += 32;
            hasUpper = true;
        }
        hash = (hash ^ c) * 16777619u;
    }
    // Names over 64 units share fScratch, which the next different long name overwrites.
    QString* slot = length <= MaxNameLength ? &fSlots[(hash ^ (hash >> 16)) % SlotCount] : &fScratch;
    if (slot->size() == length) {
        const char16_t* held = reinterpret_cast<const char16_t*>(slot->utf16());
        qsizetype i = 0;
        // Stored text is already folded, so only the incoming side needs folding.
        if (hasUpper)
            while (i < length && held[i] == AsciiLower(chars[i]))
                ++i;
        else
            while (i < length && held[i] == chars[i])
                ++i;
        if (i == length)
            return *slot;
    }
    *slot = name.toString();
    if (hasUpper) {
        char16_t* out = reinterpret_cast<char16_t*>(slot->data());
        for (qsizetype i = 0; i < length; ++i)
            out[i] = AsciiLower(out[i]);
    }
    return *slot;
}
