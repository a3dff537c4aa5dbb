#pragma once

#include "platform/runtime/exception.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <vector>

// Measured text widths keyed by the exact text. Callers add a width only after GetWidth
// reported a miss; adding a key twice raises.
//
// Text layout looks up every word of every run here, so the table is built for that:
// keys are hashed by a step per character that a caller scanning the text can take as it
// goes (HashStep from HashStart), the keys' characters sit in one block, and the slots
// are open-addressed, so a hit costs a probe and a comparison of the characters, with no
// string made and no allocation.
class TStrWidthList
{
public:
    static constexpr uint64_t HashStart = 0xcbf29ce484222325ULL;
    static uint64_t HashStep(uint64_t Hash, char16_t C) { return (Hash ^ C) * 0x100000001b3ULL; }
    static uint64_t Hash(QStringView s);

    void AddWidth(const QString& s, float w)
    {
        const uint64_t hash = Hash(s);
        if (Find(s, hash) >= 0)
            throw EStringListError(QStringLiteral("SDuplicateString"));
        Add(s, hash, w);
    }
    float GetWidth(const QString& s) const { return Find(s, Hash(s)); }
    int Count() const { return int(fCount); }
    void Clear();

    // The width stored for s, whose Hash(s) is given; -1 when s is not in the list.
    float Find(QStringView s, uint64_t Hash) const { return TReader(*this).Find(s, Hash); }
    // Adds s, which Find reported missing. A key that finds no free slot within
    // MaxProbes of its own is not kept: texts made to share hashes cost a measurement
    // each time, never a search through the others.
    void Add(QStringView s, uint64_t Hash, float w);

private:
    struct TSlot;

public:
    // The list read for many lookups in a row, with where its slots and characters lie
    // taken once. Adding to the list ends a reader: take another after it.
    class TReader
    {
    public:
        explicit TReader(const TStrWidthList& List)
            : fSlots(List.fSlots.data()), fChars(List.fChars.data()),
              fMask(List.fSlots.empty() ? 0 : List.fSlots.size() - 1)
        {
        }
        float Find(QStringView s, uint64_t Hash) const
        {
            if (!fSlots)
                return -1;
            const auto key = uint32_t(Hash >> 32);
            size_t i = SlotOf(Hash) & fMask;
            for (size_t probe = 0; probe < MaxProbes; ++probe, i = (i + 1) & fMask) {
                const TSlot& slot = fSlots[i];
                if (slot.Offset == FreeSlot)
                    return -1;
                if (slot.Key == key && slot.Length == uint32_t(s.size()) && SameChars(fChars + slot.Offset, s))
                    return slot.Width;
            }
            return -1;
        }

    private:
        const TSlot* fSlots;
        const char16_t* fChars;
        size_t fMask;
    };

private:
    static constexpr uint32_t FreeSlot = UINT32_MAX;
    static constexpr size_t MaxProbes = 32;
    struct TSlot
    {
        uint32_t Key = 0;           // the upper half of the key's hash
        uint32_t Offset = FreeSlot; // where the key's characters start in fChars
        uint32_t Length = 0;
        float Width = 0;
    };
    static size_t SlotOf(uint64_t Hash) { return size_t(Hash ^ (Hash >> 29)); }
    // Whether the key's characters at a are s's (as many as s holds).
    static bool SameChars(const char16_t* a, QStringView s)
    {
        // Four characters at a time: most keys are words of a few characters. A key of four
        // or more ends with its last four characters, read again where they overlap the
        // four before, so that no character is compared alone.
        const char16_t* b = s.utf16();
        const auto n = uint32_t(s.size());
        const auto sameFour = [a, b](uint32_t k) {
            uint64_t x, y;
            std::memcpy(&x, a + k, sizeof x);
            std::memcpy(&y, b + k, sizeof y);
            return x == y;
        };
        if (n < 4) {
            for (uint32_t k = 0; k < n; ++k)
                if (a[k] != b[k])
                    return false;
            return true;
        }
        for (uint32_t k = 0; k + 4 < n; k += 4)
            if (!sameFour(k))
                return false;
        return sameFour(n - 4);
    }
    void Grow();

    std::vector<TSlot> fSlots; // empty, or a power of two of them, at most half in use
    std::vector<char16_t> fChars;
    size_t fCount = 0;
};
