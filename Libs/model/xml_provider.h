#pragma once

#include "platform/lists/object_base.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class TXMLNode;
template <class T>
class THtPropertyTable;

namespace framework {

// Where a model reads what it knows: row sets stored under a key, each an element whose
// children are the rows. The host derives it over its own storage. A row set handed out
// by GetData stays the provider's: it lives until it comes back through FreeData or the
// provider ends.
//
// Keys a model asks for: "CLASSES" (no parameters; rows of ID, NAME, CAPTION,
// TABLE_NAME, DICTIONARY), "CLASS_ACTIONS" (the class id; rows of the action attributes
// read by TXAction::Load, child rows being sub-actions) and "OPERATIONS" (no parameters;
// rows of ID, NAME, SCRIPT_TEMPLATE, SERVER_SCRIPT_TEMPLATE and the action attributes a
// new action copies).
class TXProvider : public TObjectBase
{
public:
    TXProvider() = default;
    TXProvider(const TXProvider&) = delete;
    TXProvider& operator=(const TXProvider&) = delete;

    // The row set stored under Key for Params; null when there is none.
    virtual TXMLNode* GetData(const QString& Key, const QList<QVariant>& Params) = 0;
    // Stores the XML text Data under Key and ID.
    virtual void SetData(const QString& Key, int32_t ID, const QString& Data) = 0;
    virtual void DeleteData(const QString& Key, int32_t ID) = 0;
    // A new identifier.
    virtual int32_t GenID() = 0;
    // Takes back a row set a caller is done with; the base keeps everything until its end.
    virtual void FreeData(TXMLNode* Data) {}

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXProvider>& PropertyTable();
};

} // namespace framework
