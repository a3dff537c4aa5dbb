#pragma once

#include "Libs/services/server/settings_holder.h"
#include "platform/runtime/date_time.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class TComponent;
class TXMLNode;

namespace framework {

class TSOAPClient;
class TXConnection;
struct TXConnectionPool;
// A frame of the model framework; the server's designer receives it.
class TXFrame;

// A right on a data class of the model, by ordinal.
enum TAccessRight : uint8_t { acView, acAdd, acEdit, acDelete, acNone };

// A set of rights in one byte: bit n stands for the right with ordinal n, so the byte
// can be stored and passed on as it is.
struct TAccessRights
{
    uint8_t Bits = 0;

    bool Has(TAccessRight Right) const { return (Bits >> Right) & 1u; }
    TAccessRights& Include(TAccessRight Right)
    {
        Bits = uint8_t(Bits | (1u << Right));
        return *this;
    }
    TAccessRights& Exclude(TAccessRight Right)
    {
        Bits = uint8_t(Bits & ~(1u << Right));
        return *this;
    }
    bool operator==(const TAccessRights&) const = default;
};
static_assert(sizeof(TAccessRights) == 1);

// The host's application server: the one object through which the framework reaches the
// remote server, the database, the user, the dictionaries and the settings. The host
// derives it, creates it and assigns it to AppServer; the framework never creates or
// frees it.
class TAppServer : public TObjectBase
{
public:
    TAppServer() = default;
    TAppServer(const TAppServer&) = delete;
    TAppServer& operator=(const TAppServer&) = delete;

    // The remote server's client; scripts see it as "appserver".
    virtual TSOAPClient* SOAPClient() = 0;
    // The default connection; scripts see it as "connection".
    virtual TXConnection* DBConnection() = 0;
    // The pool the services take their connections from.
    virtual TXConnectionPool* ConnectionPool() = 0;
    // The rights User has on the data class ClassID.
    virtual TAccessRights ClassAccess(int32_t ClassID, const QString& User) = 0;
    virtual void StartProgress(const QString& Caption, int32_t Count) = 0;
    virtual void StepProgress(int32_t Position) = 0;
    virtual void EndProgress() = 0;
    // A named service value.
    virtual QString GetService(const QString& Name) = 0;
    // The schema scripts see as "globalschema"; the server keeps it.
    virtual TXMLNode* GlobalSchema() = 0;
    // Prints one document of a series.
    virtual void PrintText(const QString& Text) = 0;
    virtual void GotoObject(const QString& A, const QString& B) = 0;
    // The text of document DocumentID for Row and the period; the framework passes 0 and
    // -1 for the two numbers between the texts.
    virtual void MakeDocument(int32_t DocumentID, TXMLNode* Row, QString& Text, int32_t Reserved1,
                              int32_t Reserved2, QString& Text2, TDateTime StartDate, TDateTime EndDate) = 0;
    virtual void ShowDocument(const QString& Text, const QString& Caption) = 0;
    // The designer of a component; true when the component's description changed.
    virtual bool EditComponent(TComponent* Component, const QString& Name, TXFrame* Frame, TXMLNode* Data) = 0;
    // Whether frames offer their design commands.
    virtual bool DesignMode() = 0;

    QString UserID;
    QString UserName;
    // What identifies the user to the remote server when it is asked for a service
    // password (an upload connection's): the login and the key it was issued.
    QString UserLogin;
    QString UserKey;
    // Dictionary definitions by upper-case name.
    std::map<QString, QString> DictionaryDefinitions;
    // The dictionaries built so far, by cache key. They are shared, so that an editor that
    // still shows one keeps it alive when the cache lets it go.
    std::map<QString, std::shared_ptr<TObjectBase>> Dictionaries;
    SettingsHolder Settings;
    // The inspector's dictionary selectors by key.
    std::map<QString, std::shared_ptr<TObjectBase>> Selectors;
};

// The host's server, assigned by the host before any frame, model or dictionary is used.
// The framework neither creates nor frees it.
extern TAppServer* AppServer;

// Server, or an error saying that none was assigned.
TAppServer& CheckedAppServer(TAppServer* Server);

} // namespace framework
