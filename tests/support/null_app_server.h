#pragma once

#include "Libs/services/server/app_server.h"

#include <QString>
#include <cstdint>

// An application server with nothing behind it: no client, no connection, no rights, no
// schema, and calls that do nothing. Tests derive from it and override what they watch.
class TNullAppServer : public framework::TAppServer
{
public:
    framework::TSOAPClient* SOAPClient() override { return nullptr; }
    framework::TXConnection* DBConnection() override { return nullptr; }
    framework::TXConnectionPool* ConnectionPool() override { return nullptr; }
    framework::TAccessRights ClassAccess(int32_t, const QString&) override { return {}; }
    void StartProgress(const QString&, int32_t) override {}
    void StepProgress(int32_t) override {}
    void EndProgress() override {}
    QString GetService(const QString&) override { return QString(); }
    TXMLNode* GlobalSchema() override { return nullptr; }
    void PrintText(const QString&) override {}
    void GotoObject(const QString&, const QString&) override {}
    void MakeDocument(int32_t, TXMLNode*, QString&, int32_t, int32_t, QString&, TDateTime, TDateTime) override {}
    void ShowDocument(const QString&, const QString&) override {}
    bool EditComponent(TComponent*, const QString&, framework::TXFrame*, TXMLNode*) override { return false; }
    bool DesignMode() override { return false; }
};
