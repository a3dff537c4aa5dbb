/*
 * Writes a provider as XML through ObjectToXML and supplies its property table, which lists no
 * fields and is built once.
 */
#include "Libs/model/xml_provider.h"

#include "Libs/services/xml/xml_object_writer.h"

namespace framework {

const THtPropertyTable<TXProvider>& TXProvider::PropertyTable()
{
    static const THtPropertyTable<TXProvider> table(std::initializer_list<THtPropertyInfo<TXProvider>>{});
    return table;
}

std::unique_ptr<TXMLNode> TXProvider::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

} // namespace framework
