#pragma once

#include "Libs/inspector/inplace_edit.h"
#include "Libs/inspector/nodescope.h"
#include "platform/components/application_errors.h"
#include "row_fixtures.h"

#include <QFont>
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// An inspector over a small schema, in one fixed font, with the errors that reach the
// application-wide handler collected.
namespace inspector_test {

// A person (a container of two attributes), then plain, grouped, boolean, date and
// mutually exclusive attributes.
inline const char* const kDocSchema =
    "<P:element name='doc'><P:complexType>"
    " <P:sequence>"
    "  <P:element name='person'><P:annotation><P:documentation>Person</P:documentation></P:annotation>"
    "   <P:complexType><P:attribute name='first' type='P:string'/><P:attribute name='age' type='P:integer'/>"
    "   </P:complexType></P:element>"
    " </P:sequence>"
    " <P:attribute name='title' type='P:string'/>"
    " <P:attribute name='.'><P:annotation><P:documentation>Group</P:documentation></P:annotation></P:attribute>"
    " <P:attribute name='count' type='P:integer'/>"
    " <P:attribute name='flag' type='P:boolean'/>"
    " <P:attribute name='day' type='P:date'/>"
    " <P:attribute name='a' type='P:string' unique='1'/>"
    " <P:attribute name='b' type='P:string' unique='1'/>"
    "</P:complexType></P:element>";

// The declaration alone, as a schema of its own: its root is the declaration.
inline std::unique_ptr<TXMLNode> Declaration(const char* Text)
{
    QString body = QString::fromUtf8(Text);
    body.replace(QStringLiteral("P:"), QStringLiteral("xsd:")).replace(QLatin1Char('\''), QLatin1Char('"'));
    return TXMLNode::CreateDoc(body);
}

class NodescopeTest : public ::testing::Test
{
protected:
    NodescopeTest()
    {
        previous = SetApplicationErrorHandler([this](const QString& Message) { Errors << Message; });
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        scope.setFont(font);
        scope.SetName(QStringLiteral("Scope"));
    }
    ~NodescopeTest() override { SetApplicationErrorHandler(previous); }

    // Shows Code against the doc schema (or Schema).
    void Show(const QString& Code, const char* SchemaText = kDocSchema)
    {
        // The inspector lets go of what it shows before that is freed.
        scope.SetCurNode(nullptr);
        schema = Declaration(SchemaText);
        data = Data(Code);
        scope.SetSchema(schema.get());
        scope.SetCurNode(data.get());
    }
    QString Caption(int32_t Index) const { return scope.Row(Index)->peEditor->GetName(); }
    QStringList Captions() const
    {
        QStringList list;
        for (int32_t i = 0; i < scope.PropCount(); ++i)
            list << Caption(i);
        return list;
    }
    int32_t IndexOf(const QString& Caption) const
    {
        for (int32_t i = 0; i < scope.PropCount(); ++i)
            if (this->Caption(i) == Caption)
                return i;
        return -1;
    }
    QString CurrentCaption() const { return scope.Current() >= 0 ? Caption(scope.Current()) : QString(); }
    QLineEdit* Line() const { return scope.InplaceEdit()->LineEdit(); }
    // Types Text into the editor as the user would have.
    void Type(const QString& Text)
    {
        scope.InplaceEdit()->SetText(Text);
        scope.InplaceEdit()->SetModified(true);
    }

    std::unique_ptr<TXMLNode> schema;
    std::unique_ptr<TXMLNode> data;
    framework::TNodescope scope;
    QStringList Errors;
    TApplicationErrorHandler previous;
};

} // namespace inspector_test
