#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

// Text in the order people expect: the collation of the locale that the format settings
// name (CollationLocale), never the machine's. Upper and lower case count, so two texts
// compare equal only when they read the same. Results are <0, 0 or >0.
int CompareCollated(QStringView a, QStringView b);

// A text's collation key, made once and compared many times (sorting). Keys compare as
// CompareCollated compares their texts, when both were made under the same settings.
class TCollationKey
{
public:
    explicit TCollationKey(const QString& Text);

    int Compare(const TCollationKey& Other) const;

private:
    QCollatorSortKey fKey;
};
