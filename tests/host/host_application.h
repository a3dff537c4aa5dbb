#pragma once

// A host application as a user of the libraries writes one: an embedded database in a
// folder of its own, a model provider that reads classes, actions and frame classes from
// that database, an application server over it, and a host frame class whose grid loads
// its rows through the database layer. The provider, the server and the host frame are
// written out in full here, as a host writes them; only the database file comes from
// the tests' shared support.
#include "Libs/frames/frame/frame_interfaces.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/model/frame_classes.h"
#include "Libs/model/model_classes.h"
#include "Libs/model/views.h"
#include "Libs/model/xml_provider.h"
#include "Libs/services/data/db_pool.h"
#include "Libs/services/server/app_server.h"
#include "platform/controls/frame.h"
#include "platform/controls/panel.h"
#include "support/firebird_database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TPageControl;
class TToolBar;

namespace framework {
class TNodescope;
class TSOAPClient;
class TVXMLTree;
class TXConnection;
} // namespace framework

namespace host {

// The host's database: a file in a temporary folder, made on the embedded engine with
// the application's tables, a few thousand customers among them. It is dropped with the
// object, after every connection to it has ended.
class THostDatabase
{
public:
    // Customers made: IDs 1 to CustomerCount.
    static constexpr int32_t CustomerCount = 3000;

    THostDatabase();
    ~THostDatabase();
    THostDatabase(const THostDatabase&) = delete;
    THostDatabase& operator=(const THostDatabase&) = delete;

    const QString& Path() const { return fDatabase.Path(); }
    std::unique_ptr<framework::TFBConnection> Connect() const { return fDatabase.Connect(); }
    // The first column of the first row of SQL, read on a connection of its own (what
    // another user of the database sees).
    QString Select(const QString& SQL) const;
    // Runs one statement and commits it; the values bind to its parameters (":0", ":1",
    // ...) by position.
    void Execute(const QString& SQL, const QList<QVariant>& Params = {}) const;

private:
    // The file, in a folder of its own, with the schema committed; dropped last.
    TTestDatabase fDatabase;
    // The connection of Select and Execute: another user of the database.
    std::unique_ptr<framework::TFBConnection> fConnection;
};

// The model's storage: classes, actions and frame classes are rows of the host's tables,
// read anew on every request. A row set handed out stays the provider's until FreeData
// or its end; a frame class's description is written back by SetData.
class THostProvider : public framework::TXProvider
{
public:
    explicit THostProvider(const THostDatabase& Database);
    ~THostProvider() override;

    TXMLNode* GetData(const QString& Key, const QList<QVariant>& Params) override;
    void SetData(const QString& Key, int32_t ID, const QString& Data) override;
    void DeleteData(const QString& Key, int32_t ID) override;
    int32_t GenID() override;
    void FreeData(TXMLNode* Data) override;

private:
    TXMLNode* Hand(std::unique_ptr<TXMLNode> Rows);
    std::unique_ptr<TXMLNode> Rows(const QString& SQL, const QList<QVariant>& Params);

    std::unique_ptr<framework::TFBConnection> fConnection;
    std::vector<std::unique_ptr<TXMLNode>> fHanded;
};

// The application server: the database's connection and pool, every right on every
// class, a SOAP client once the host names its server, and design mode as the host sets
// it. What it is asked to print or show is kept in Calls.
class THostAppServer : public framework::TAppServer
{
public:
    explicit THostAppServer(const THostDatabase& Database);
    ~THostAppServer() override;

    void UseSOAPServer(const QString& Address);

    framework::TSOAPClient* SOAPClient() override { return fSOAPClient.get(); }
    framework::TXConnection* DBConnection() override;
    framework::TXConnectionPool* ConnectionPool() override { return &fPool; }
    framework::TAccessRights ClassAccess(int32_t ClassID, const QString& User) override;
    void StartProgress(const QString&, int32_t) override {}
    void StepProgress(int32_t) override {}
    void EndProgress() override {}
    QString GetService(const QString&) override { return QString(); }
    TXMLNode* GlobalSchema() override { return fGlobalSchema.get(); }
    void PrintText(const QString& Text) override { Calls << QStringLiteral("print: ") + Text; }
    void GotoObject(const QString& A, const QString& B) override { Calls << QStringLiteral("goto: ") + A + u' ' + B; }
    void MakeDocument(int32_t, TXMLNode*, QString&, int32_t, int32_t, QString&, TDateTime, TDateTime) override {}
    void ShowDocument(const QString&, const QString& Caption) override { Calls << QStringLiteral("show: ") + Caption; }
    bool EditComponent(TComponent*, const QString&, framework::TXFrame*, TXMLNode*) override { return false; }
    bool DesignMode() override { return Design; }

    bool Design = false;
    QStringList Calls;

private:
    const THostDatabase& fDatabase;
    framework::TXConnectionPool fPool;
    std::unique_ptr<framework::TFBConnection> fConnection;
    std::unique_ptr<framework::TSOAPClient> fSOAPClient;
    std::unique_ptr<TXMLNode> fGlobalSchema;
};

// The host frame class: a grid with its tool bar, a page control, an inspector and a
// side panel, named as the descriptions name them. Its grid runs the SQL the description
// gives it on the server's connection (with the master's ID as ":0" when the grid has a
// MASTERFIELD), shows the rows as a packet of the database layer and keeps that packet
// until the next load; the inspector shows the grid's focused row.
class THostFrame : public TFrame, public framework::IXFrame2, public framework::IXFrameHost
{
public:
    static inline const QString ClassName = QStringLiteral("THostFrame");

    explicit THostFrame(TComponent* AOwner);
    ~THostFrame() override;

    // IXFrame2
    void ClearMaster(TXMLNode* Data) override;
    void MasterChanged(TXMLNode* MasterData, TDateTime StartDate, TDateTime EndDate) override;
    void GetPeriod(TDateTime& StartDate, TDateTime& EndDate) override;
    void SetXFrame(framework::TGUIFrame* Frame) override { XFrame = Frame; }
    void FocusFrame() override;
    void Reload(const QString& ID) override;
    bool Locate(const QString& FieldName, const QString& Value) override;
    void SetCondition(const QString&, const QString&) override {}
    // IXFrameHost
    void Init(TObjectBase*, TObjectBase*, framework::TAccessRights Access) override;
    void CloseFrame() override { Closed = true; }
    void DefaultDescription(QString& XML) override { XML = QStringLiteral("<F/>"); }

    framework::TVXMLTree* Grid() const { return fGrid; }
    TToolBar* GridToolbar() const { return fToolbar; }
    TPageControl* Pages() const { return fPages; }
    framework::TNodescope* Props() const { return fProps; }
    TPanel* Side() const { return fSide; }

    TComponentRef<framework::TGUIFrame> XFrame;
    // The master record's ID the grid shows rows of; empty without a master.
    QString MasterID;
    // Loads of the grid so far.
    int32_t Loads = 0;
    bool Closed = false;

private:
    framework::TVXMLTree* fGrid = nullptr;
    TToolBar* fToolbar = nullptr;
    TPageControl* fPages = nullptr;
    framework::TNodescope* fProps = nullptr;
    TPanel* fSide = nullptr;
    // The packet the grid shows; the grid refers to its rows and never frees them.
    std::unique_ptr<TXMLNode> fPacket;
};

// The whole host in the order it starts: database, server (assigned as the framework's
// AppServer), host frame class, provider, model, view of GUI frames, and the main window
// that owns the frames. It ends in the reverse order.
class THostApplication
{
public:
    static inline const QString Domain = QStringLiteral("main");

    THostApplication();
    ~THostApplication();
    THostApplication(const THostApplication&) = delete;
    THostApplication& operator=(const THostApplication&) = delete;

    // A frame of FrameClass made by the view for the main window and rendered with every
    // right; its host frame is Host(answer).
    framework::TGUIFrame* Open(const QString& FrameClass);
    static THostFrame* Host(const framework::TGUIFrame* Frame);

    THostDatabase Database;
    THostAppServer Server{Database};

private:
    // Registers the host frame class for the application's life.
    struct TRegistration
    {
        TRegistration();
        ~TRegistration();
    } fRegistration;

public:
    THostProvider Provider{Database};
    std::unique_ptr<framework::TXModel> Model;
    std::unique_ptr<framework::TXView> View;
    // The main window; declared last, so the frames it owns end first.
    std::unique_ptr<TPanel> Window;
};

} // namespace host
