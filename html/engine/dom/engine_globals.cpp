/*
 * Keeps the single settings object and lets callers reach it without passing it around. The
 * constructor claims an atomic slot and the destructor gives it up, so HtGlobal finds an object
 * the program built itself just as well as its own. Only the object HtGlobal made is owned here
 * and freed by FreeHtGlobal.
 */
#include "html/engine/dom/engine_globals.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/dom/script_adapter.h"
#include "platform/runtime/exception.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<THtGlobal*> Instance{nullptr};

} // namespace

THtGlobal::THtGlobal()
    : ScriptAdapterClass([] { return std::make_unique<THtScriptAdapter>(); })
{
    THtGlobal* expected = nullptr;
    if (!Instance.compare_exchange_strong(expected, this))
        throw Exception(QStringLiteral("Only single instance of THtGlobal is allowed"));
}

THtGlobal::~THtGlobal()
{
    THtGlobal* self = this;
    Instance.compare_exchange_strong(self, nullptr);
}

THtStyleSheet* THtGlobal::StyleSheet()
{
    if (!fStyleSheet)
        fStyleSheet = std::make_unique<THtStyleSheet>();
    const int32_t count = int32_t(fStyles.size());
    if (lastline > count)
        lastline = count; // lines were taken away: nothing new to read
    // With 3 lines read and 5 present, this joins only the lines at indexes 3 and 4.
    const QString text = fStyles.mid(lastline).join(u'\n');
    lastline = count;
    if (!text.isEmpty())
        fStyleSheet->Parse(text);
    return fStyleSheet.get();
}

QString THtGlobal::GetURL(THtDocument* Sender, const QString& Url, TElement* Element) const
{
    return OnGetUrl ? OnGetUrl(Sender, Url, Element) : QString();
}

namespace {

std::mutex gCreation;
std::unique_ptr<THtGlobal> gOwned; // under gCreation

} // namespace

THtGlobal& HtGlobal()
{
    if (THtGlobal* g = Instance.load())
        return *g;
    std::lock_guard lock(gCreation);
    // Another thread may have made it during the wait for the lock; a second construction would
    // throw.
    if (THtGlobal* g = Instance.load())
        return *g;
    gOwned = std::make_unique<THtGlobal>();
    return *gOwned;
}

void FreeHtGlobal()
{
    std::lock_guard lock(gCreation);
    gOwned.reset();
}
