#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

// Hands out one shared string per tag or attribute name, so that the nodes of a parsed
// document share their names instead of each holding a copy. A small direct-mapped
// table: a name that collides with another simply replaces it.
class TNameCache
{
public:
    // `name`, lower-cased in its ASCII letters when `lowerCase` is set.
    const QString& Get(QStringView name, bool lowerCase);

private:
    static constexpr size_t SlotCount = 256;
    static constexpr qsizetype MaxNameLength = 64; // longer names are not kept

    QString fScratch;
    std::array<QString, SlotCount> fSlots;
};
