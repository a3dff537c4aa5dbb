#include "Libs/gui/dictionary_selector.h"

#include "Libs/services/server/app_server.h"
#include "platform/runtime/exception.h"

namespace framework {

std::shared_ptr<IDictionarySelector> FindDictionarySelector(TAppServer& Server, const QString& Key)
{
    const auto Found = Server.Selectors.find(Key);
    if (Found == Server.Selectors.end() || !Found->second)
        return nullptr;
    auto* Selector = dynamic_cast<IDictionarySelector*>(Found->second.get());
    if (!Selector)
        throw Exception(QStringLiteral("IDictionarySelector interface not supported"));
    // Aliasing constructor: the selector lives exactly as long as the registered object.
    return std::shared_ptr<IDictionarySelector>(Found->second, Selector);
}

} // namespace framework
