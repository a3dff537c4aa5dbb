/*
 * Turns a font-family list into one family name, trying the names in order against the current
 * text measurer. A lone name skips both that search and the cache; longer lists share one cache,
 * guarded by a mutex and tied to the measurer that filled it.
 */
#include "html/engine/style/font_families.h"

#include "platform/graphics/text_measurer.h"
#include "platform/runtime/text_compare.h"

#include <QHash>
#include <memory>
#include <mutex>

namespace {

QString MappedFamily(const QString& Family)
{
    return SameText(Family, u"monospace") ? QStringLiteral("Courier New") : Family;
}

bool IsGeneric(const QString& Family)
{
    for (const char16_t* generic : {u"serif", u"sans-serif", u"cursive", u"fantasy", u"monospace"})
        if (SameText(Family, generic))
            return true;
    return false;
}

} // namespace

QString ResolveFontFamilies(const QStringList& Families)
{
    if (Families.isEmpty())
        return QString();
    if (Families.size() == 1)
        return MappedFamily(Families.front());
    static std::mutex lock;
    static QHash<QString, QString> cache;
    // Held weakly so that the cache does not keep an old measurer alive; once that one is gone,
    // lock() gives null, which differs from the live measurer, and the cache is cleared.
    static std::weak_ptr<const TTextMeasurer> cachedFor;
    const std::shared_ptr<const TTextMeasurer> measurer = TextMeasurer();
    const QString key = Families.join(u',');
    std::lock_guard guard(lock);
    if (cachedFor.lock() != measurer) { // another measurer knows other families
        cache.clear();
        cachedFor = measurer;
    }
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QString result = MappedFamily(Families.front());
    for (const QString& family : Families)
        if (IsGeneric(family) || measurer->HasFamily(family)) {
            result = MappedFamily(family);
            break;
        }
    cache.insert(key, result);
    return result;
}
