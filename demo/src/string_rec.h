#pragma once

#include "Libs/services/xml/xml_object_writer.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <memory>

// One answer of the URL resolver's cache: the image data of a URL in the string form
// documents take from URL handlers (one character per byte).
class TStringRec : public TObjectBase
{
public:
    explicit TStringRec(QString AS = {}) : s(std::move(AS)) {}

    QString s;

    static const THtPropertyTable<TStringRec>& PropertyTable()
    {
        static const THtPropertyTable<TStringRec> table{HtField("s", &TStringRec::s)};
        return table;
    }
    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const { return framework::ObjectToXML(*this, Tag); }
};
