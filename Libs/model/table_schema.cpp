/*
 * Describes the columns of a table as an XSD element for data entry. TableSchemaToXSD first
 * collects one attribute per column in a working element, then lets FieldToXSD write the result
 * from it into a second element. Foreign keys take their type and id from a lookup in the classes
 * table, other columns go through XSDType. TTableObject holds the table during this and gives it
 * back on every way out, exceptions included.
 */
#include "Libs/model/table_schema.h"

#include "Libs/services/data/db_connection.h"
#include "Libs/services/xml/xml_node.h"

#include <QStringList>

namespace framework {

TTableObject::TTableObject(TXConnection& Connection, const QString& Table)
    : fConnection(Connection), fTable(Connection.CreateTable(Table))
{
}

TTableObject::~TTableObject()
{
    fConnection.DeleteObject(fTable);
}

namespace {

// The comparison is exact, so a column name in another letter case does not count as bookkeeping.
bool IsBookkeeping(const QString& Field)
{
    static const QStringList columns{QStringLiteral("CREATED"), QStringLiteral("UPDATED"), QStringLiteral("ISACTIVE"),
                                     QStringLiteral("CREATED_BY"), QStringLiteral("UPDATED_BY")};
    return columns.contains(Field);
}

// A type name that is not listed falls through to a string: "QUAD" gives xsd:integer, "VARYING"
// gives xsd:string.
QString XSDType(const QString& TypeName)
{
    if (TypeName == QLatin1String("SHORT") || TypeName == QLatin1String("LONG") || TypeName == QLatin1String("QUAD")
        || TypeName == QLatin1String("INT64"))
        return QStringLiteral("xsd:integer");
    if (TypeName == QLatin1String("DATE"))
        return QStringLiteral("xsd:date");
    if (TypeName == QLatin1String("TIMESTAMP"))
        return QStringLiteral("xsd:dateTime");
    if (TypeName == QLatin1String("FLOAT") || TypeName == QLatin1String("DOUBLE"))
        return QStringLiteral("xsd:float");
    return QStringLiteral("xsd:string");
}

// The first key on the field wins. Null Keys gives the same answer as no match, so the caller need
// not test for a table without foreign keys.
const TXMLNode* ForeignKeyOn(TXMLNode* Keys, const QString& Field)
{
    if (Keys)
        for (const auto& key : *Keys)
            if (key->GetAttr(QStringLiteral("ONFIELD")) == Field)
                return key.get();
    return nullptr;
}

} // namespace

QString TableSchemaToXSD(TXConnection& Connection, const QString& Table, const QString& MasterField,
                         bool IncludeKey)
{
    TTableObject table(Connection, Table);
    const QString key = table->PrimaryKey();
    TXMLNode* foreignKeys = table->ForeignKeys();

    auto description = TXMLNode::CreateDoc(QStringLiteral("<xsd:element name=\"Find\"/>"));
    if (TXMLNode* fields = table->Fields())
        for (const auto& column : *fields) {
            const QString name = column->GetAttr(QStringLiteral("FIELD_NAME"));
            const QString caption = column->GetAttr(QStringLiteral("DESCRIPTION"));
            // The description decides whether a column is shown at all: one without it is skipped
            // even when it is required. An empty MasterField matches no named column and so leaves
            // none out.
            if ((name == key && !IncludeKey) || name == MasterField || IsBookkeeping(name)
                || column->GetAttr(QStringLiteral("TYPE_NAME")) == QLatin1String("BLOB") || caption.isEmpty())
                continue;
            TXMLNode* attribute = description->Nodes().AddNode(QStringLiteral("xsd:attribute"), QString());
            attribute->SetAttr(QStringLiteral("name"), name);
            attribute->SetAttr(QStringLiteral("caption"), caption);
            if (column->GetAttr(QStringLiteral("NULL_FLAG")) == QLatin1String("1"))
                attribute->SetAttr(QStringLiteral("required"), QStringLiteral("true"));
            if (const TXMLNode* foreignKey = ForeignKeyOn(foreignKeys, name)) {
                attribute->SetAttr(QStringLiteral("type"), QStringLiteral("xsd:integer"));
                // The referenced table is bound, not pasted into the statement, so a name
                // holding a quote finds nothing instead of changing the query.
                const QString dictionary = Connection.SelectWP(
                    QStringLiteral("select dictionary, name, selector from classes where upper(table_name)=:0"),
                    {foreignKey->GetAttr(QStringLiteral("FK_TABLE"))});
                // This test and FieldValues below read the result of the select just made, so no
                // other select may run on the connection in between.
                const bool found = !Connection.QSelect()->Empty();
                if (!dictionary.isEmpty())
                    attribute->SetAttr(QStringLiteral("id"), u'@' + dictionary);
                // Fields count from 0, so 2 is the selector. A class with the dictionary "D" has
                // "@D" by now; a selector turns that into "#D" and the type into an address.
                // Without a matching class the column stays a plain integer with no id.
                if (found && !Connection.FieldValues(2).isEmpty()) {
                    attribute->SetAttr(QStringLiteral("id"), u'#' + dictionary);
                    attribute->SetAttr(QStringLiteral("type"), QStringLiteral("xsd:anyURI"));
                }
            } else {
                QString type = XSDType(column->GetAttr(QStringLiteral("TYPE_NAME")));
                // "DEFAULT 1" is cut to "1", so a LONG column changes from xsd:integer to
                // xsd:intboolean; "DEFAULT 10" leaves "10" and the type stays.
                const QString byDefault = column->GetAttr(QStringLiteral("DEFAULT_SOURCE")).remove(QStringLiteral("DEFAULT "));
                if (byDefault == QLatin1String("0") || byDefault == QLatin1String("1"))
                    type = QStringLiteral("xsd:intboolean");
                attribute->SetAttr(QStringLiteral("type"), type);
            }
        }

    auto xsd = TXMLNode::CreateDoc(QStringLiteral("<xsd:element name=\"Find\"/>"));
    description->FieldToXSD(*xsd);
    return xsd->FormattedCode(QStringLiteral(" "));
}

} // namespace framework
