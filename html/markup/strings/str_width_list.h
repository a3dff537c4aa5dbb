#pragma once

#include "platform/runtime/exception.h"

#include <QHash>
#include <QString>

// Measured text widths keyed by the exact text. Callers add a width only after GetWidth
// reported a miss; adding a key twice raises.
class TStrWidthList
{
public:
    void AddWidth(const QString& s, float w)
    {
        if (fWidths.contains(s))
            throw EStringListError(QStringLiteral("SDuplicateString"));
        fWidths.insert(s, w);
    }
    float GetWidth(const QString& s) const { return fWidths.value(s, -1.0f); }
    int Count() const { return static_cast<int>(fWidths.size()); }
    void Clear() { fWidths.clear(); }

private:
    QHash<QString, float> fWidths;
};
