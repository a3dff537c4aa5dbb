#pragma once

#include "Libs/services/xml/dictionary_interfaces.h"

#include <QString>
#include <memory>

namespace framework {

class TAppServer;

// The selector the host registered under Key in Server's Selectors; nullptr when none is.
// The result shares ownership with the registry, so an editor that shows it keeps it alive.
// A registered object that is no selector raises "IDictionarySelector interface not
// supported".
std::shared_ptr<IDictionarySelector> FindDictionarySelector(TAppServer& Server, const QString& Key);

} // namespace framework
