#include "platform/runtime/collation.h"

#include "platform/runtime/format_settings.h"

#include <QCollator>
#include <QLocale>
#include <memory>

namespace {

// One collator per thread (a collator is not safe to share between threads), made again
// when the settings name another locale.
const QCollator& Collator()
{
    thread_local QString locale;
    thread_local std::unique_ptr<QCollator> collator;
    const QString& wanted = FormatSettings().CollationLocale;
    if (!collator || locale != wanted) {
        collator = std::make_unique<QCollator>(QLocale(wanted));
        collator->setCaseSensitivity(Qt::CaseSensitive);
        collator->setNumericMode(false);
        collator->setIgnorePunctuation(false);
        locale = wanted;
    }
    return *collator;
}

int Sign(int x)
{
    return (x > 0) - (x < 0);
}

} // namespace

int CompareCollated(QStringView a, QStringView b)
{
    return Sign(Collator().compare(a, b));
}

TCollationKey::TCollationKey(const QString& Text) : fKey(Collator().sortKey(Text))
{
}

int TCollationKey::Compare(const TCollationKey& Other) const
{
    return Sign(fKey.compare(Other.fKey));
}
