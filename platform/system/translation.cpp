/*
 * Passes each text through one shared, replaceable function.
 */
#include "platform/system/translation.h"

namespace {

TTranslationLookup& Lookup()
{
    // Built on first use, whatever the order of static initialisation.
    static TTranslationLookup lookup;
    return lookup;
}

} // namespace

void SetTranslationLookup(TTranslationLookup NewLookup)
{
    Lookup() = std::move(NewLookup);
}

QString TranslateText(const QString& Text)
{
    const TTranslationLookup& lookup = Lookup();
    return lookup ? lookup(Text) : Text;
}
