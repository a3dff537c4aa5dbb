#pragma once

#include "html/engine/dom/engine_globals.h"

// Gives a test engine-wide settings whose style sheet holds only the lines of the
// settings in force, and gives the tests after it the same on its way out. Style lines are
// parsed once into a sheet the settings keep: lines a test adds stay in that sheet after
// the test takes them away, and a list shorter than the lines already read hides the lines
// added next. So the settings are made anew on entry and on exit, with the style lines,
// the URL resolver and the script adapter kind they had. Declare it before the test's
// documents, which file the engine-wide rules by reference.
class TFreshEngineSettings
{
public:
    TFreshEngineSettings() : fStyles(HtGlobal().Styles()), fOnGetUrl(HtGlobal().OnGetUrl),
                             fAdapter(HtGlobal().ScriptAdapterClass)
    {
        Renew();
    }
    ~TFreshEngineSettings() { Renew(); }
    TFreshEngineSettings(const TFreshEngineSettings&) = delete;
    TFreshEngineSettings& operator=(const TFreshEngineSettings&) = delete;

private:
    void Renew() const
    {
        FreeHtGlobal();
        THtGlobal& global = HtGlobal();
        global.SetStyles(fStyles);
        global.OnGetUrl = fOnGetUrl;
        global.ScriptAdapterClass = fAdapter;
    }

    QStringList fStyles;
    TGetUrlEvent fOnGetUrl;
    CHtScriptAdapter fAdapter;
};
