/*
 * Reaches the Firebird client library and turns its values into the platform's. Master is fetched
 * once, Util and the status objects come from it, and EngineProvider looks the engine up on first
 * use and hands out the same pointer until shutdown gives it back. TFBStatus wraps one engine
 * status that is passed to a call, asked with Failed and emptied with Clear or by a raising Check.
 * The conversions shift days by a fixed number and treat the time as a fraction of a day.
 */
#include "Libs/firebird/fb_api.h"

#include "platform/data/data_set.h"

#include <QByteArray>
#include <atomic>
#include <cmath>
#include <ibase.h>
#include <mutex>

namespace framework {

namespace {

// 17 November 1858 is day -15018 of the platform's dates.
constexpr int32_t DateShift = 15018;
// 24 * 60 * 60 seconds of 10000 ticks each.
constexpr double TicksPerDay = 864000000.0;

} // namespace

Firebird::IMaster* Master()
{
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* Util()
{
    return Master()->getUtilInterface();
}

namespace {

// The first provider of the configured list whose name says it is an engine ("Engine12"),
// as the plugin manager gives it.
Firebird::IProvider* FindEngineProvider()
{
    Firebird::IFirebirdConf* conf = Master()->getConfigManager()->getFirebirdConf();
    QByteArray providers = conf->asString(conf->getKey("Providers"));
    QByteArray engine;
    for (const QByteArray& name : providers.replace(',', ' ').replace(';', ' ').replace('\t', ' ').split(' '))
        if (name.toLower().startsWith("engine")) {
            engine = name;
            break;
        }
    Firebird::IProvider* provider = nullptr;
    if (!engine.isEmpty()) {
        TFBStatus status;
        Firebird::IPluginManager* plugins = Master()->getPluginManager();
        Firebird::IPluginSet* set =
            plugins->getPlugins(status.Wrapper(), Firebird::IPluginManager::TYPE_PROVIDER, engine.constData(), conf);
        if (!status.Failed() && set) {
            Firebird::IPluginBase* plugin = set->getPlugin(status.Wrapper());
            if (!status.Failed() && plugin)
                provider = static_cast<Firebird::IProvider*>(plugin);
        }
        if (set)
            set->release();
    }
    conf->release();
    return provider;
}

std::atomic<Firebird::IProvider*> Engine{nullptr};
std::once_flag EngineFound;

// The client library shuts its providers down at exit (or when the host calls
// fb_shutdown) and waits for every plugin to be given back first.
int ReleaseEngine(const int, const int, void*)
{
    // The exchange empties Engine and hands the pointer to one caller, so a second call finds null
    // and the plugin is given back once.
    if (Firebird::IProvider* provider = Engine.exchange(nullptr))
        Master()->getPluginManager()->releasePlugin(provider);
    return 0;
}

} // namespace

Firebird::IProvider* EngineProvider()
{
    std::call_once(EngineFound, [] {
        Engine = FindEngineProvider();
        ISC_STATUS_ARRAY status{};
        // Registering the callback can fail; the provider is then given back at once, Engine ends
        // up null and TFBConnection::Attach goes through the dispatcher.
        if (Engine && fb_shutdown_callback(status, ReleaseEngine, fb_shut_preproviders, nullptr) != 0)
            ReleaseEngine(0, 0, nullptr);
    });
    return Engine.load();
}

TFBStatus::TFBStatus() : fStatus(Master()->getStatus()), fWrapper(fStatus) {}

TFBStatus::~TFBStatus()
{
    fStatus->dispose();
}

bool TFBStatus::Failed() const
{
    return (fStatus->getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

QString TFBStatus::Text() const
{
    if (!Failed())
        return QString();
    char buffer[2048];
    Util()->formatStatus(buffer, sizeof buffer, fStatus);
    return QString::fromUtf8(buffer).trimmed();
}

void TFBStatus::Check()
{
    if (Failed()) {
        const QString text = Text();
        Clear();
        throw EDatabaseError(text);
    }
}

TDateTime DecodeFBDate(ISC_DATE Date)
{
    return double(int32_t(Date) - DateShift);
}

double DecodeFBTime(ISC_TIME Time)
{
    return double(Time) / TicksPerDay;
}

TDateTime DecodeFBTimestamp(ISC_DATE Date, ISC_TIME Time)
{
    const double days = DecodeFBDate(Date);
    // Before 30 December 1899 the fraction counts back from the day, as platform dates do.
    return days < 0 ? days - DecodeFBTime(Time) : days + DecodeFBTime(Time);
}

// Date takes the whole days cut towards zero, Time the distance from them: -1.25 gives day 15017
// and 216000000 ticks (06:00), which DecodeFBTimestamp turns back into -1.25.
void EncodeFBTimestamp(TDateTime Value, ISC_DATE& Date, ISC_TIME& Time)
{
    double days = std::trunc(Value);
    double fraction = std::fabs(Value - days);
    double ticks = std::round(fraction * TicksPerDay);
    // Rounding can reach a full day, which is not a valid time; it becomes midnight of the
    // neighbouring day, away from zero.
    if (ticks >= TicksPerDay) {
        ticks = 0;
        days += Value < 0 ? -1 : 1;
    }
    Date = ISC_DATE(int32_t(days) + DateShift);
    Time = ISC_TIME(ticks);
}

} // namespace framework
