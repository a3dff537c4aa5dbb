#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class TXMLNode;

namespace framework {

class TAppServer;
class TParser;

// Runs SQL (with Params bound by position when there are any) on a connection of the
// server's pool and answers at most 1,000,000 rows as a ROWDATA element. The connection
// goes back to the pool whether or not the select succeeds.
std::unique_ptr<TXMLNode> SelectRowdata(TAppServer* Server, const QString& SQL, const QList<QVariant>& Params);

// Runs Text on a connection of the server's pool. A text in square brackets is a script:
// it sees Params as "param0", "param1", ..., the remote client as "appserver", the
// connection as "connection" with its read and write queries as "qselect" and "qupdate",
// and answers the XML it leaves in "result" (an empty DATAPACKET without one). Any other
// text is a select whose rows come back as a DATAPACKET. The connection goes back to the
// pool in every case.
std::unique_ptr<TXMLNode> QueryOrScript(TAppServer* Server, const QString& Text, const QList<QVariant>& Params);

// The text a script that has run left in its variable "result"; a null text when the
// script has no such variable.
QString ScriptResultText(const TParser& Parser);

} // namespace framework
