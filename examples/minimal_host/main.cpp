// A minimal host: starts the libraries, creates a Firebird database in a temporary folder
// (embedded engine, no server), reads a table into a data packet, shows the first row in
// the XSD inspector offscreen, edits it there and prints what the inspector shows.
#include "Libs/firebird/fb_connection.h"
#include "Libs/gui/gui_library.h"
#include "Libs/inspector/inspector_library.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/services/data/data_packet.h"
#include "Libs/services/data/db_query.h"
#include "Libs/services/server/services_library.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/controls_library.h"
#include "html/engine/dom/engine_registry.h"
#include "html/reports/reports_library.h"
#include "platform/runtime/exception.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

// The form the inspector takes: an element declaration whose attributes are the rows.
const char* const CustomerSchema = R"(<xsd:element name="R"><xsd:complexType>
  <xsd:attribute name="NAME" type="xsd:string">
    <xsd:annotation><xsd:documentation>Customer</xsd:documentation></xsd:annotation></xsd:attribute>
  <xsd:attribute name="BALANCE" type="xsd:decimal">
    <xsd:annotation><xsd:documentation>Balance</xsd:documentation></xsd:annotation></xsd:attribute>
</xsd:complexType></xsd:element>)";

void Print(framework::TNodescope& Inspector)
{
    for (int32_t row = 0; row < Inspector.PropCount(); ++row)
        std::printf("%s: %s\n", qPrintable(Inspector.Row(row)->peEditor->GetName()),
                    qPrintable(Inspector.DisplayRowValue(row)));
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeReportsLibrary();
    InitializeControlsLibrary(); // starts the engine too
    framework::InitializeServicesLibrary();
    framework::InitializeGuiLibrary();
    framework::InitializeInspectorLibrary();
    {
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("customers.fdb"));
        framework::CreateFBDatabase(database);
        framework::TFBConnection connection(database, false);
        framework::TXQuery* sql = connection.CreateQuery(true);
        for (const char* statement : {"create table CUSTOMERS (ID integer, NAME varchar(40), BALANCE numeric(12,2))",
                                      "insert into CUSTOMERS values (1, 'Acme', 990.95)",
                                      "insert into CUSTOMERS values (2, 'Globex', 99.61)"}) {
            sql->SetSQL(QString::fromUtf8(statement));
            sql->ExecSQL();
            sql->Commit();
        }
        sql->Select(QStringLiteral("select NAME, BALANCE from CUSTOMERS order by ID"));
        std::unique_ptr<TXMLNode> packet = framework::QueryToXMLPacket(*sql, 0);
        TXMLNode* first = packet->NodebyName(QStringLiteral("ROWDATA/R"), false, QString(), false);

        std::unique_ptr<TXMLNode> schema = TXMLNode::CreateDoc(QString::fromUtf8(CustomerSchema));
        framework::TNodescope inspector;
        inspector.SetSchema(schema.get());
        inspector.SetCurNode(first);
        inspector.show();
        Print(inspector);
        // A value the row's type refuses raises an Exception (EConvertError for a text that
        // is no integer, say) and leaves the row as it was; decimal rows take any text.
        try {
            inspector.SetRowValue(1, QStringLiteral("1000.5"));
        } catch (const Exception& Error) {
            std::fprintf(stderr, "Refused: %s\n", Error.what());
        }
        std::printf("Stored: %s\n", qPrintable(first->GetAttr(QStringLiteral("BALANCE"))));
        inspector.SetCurNode(nullptr);
    }
    FinalizeEngine();
    framework::FinalizeServicesLibrary();
    FinalizeReportsLibrary();
    return 0;
}
