/*
 * Keeps the settings in a function-local static built on first use; the scoped object copies,
 * overwrites and restores them.
 */
#include "platform/runtime/format_settings.h"

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings;
    return settings;
}

ScopedFormatSettings::ScopedFormatSettings(const TFormatSettings& replacement)
    : fSaved(FormatSettings())
{
    FormatSettings() = replacement;
}

ScopedFormatSettings::~ScopedFormatSettings()
{
    FormatSettings() = fSaved;
}
