#pragma once

#include "html/markup/xml/xml_node.h"
#include "html/reports/templates/template.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <ostream>


// A small tree for the template tests: the root is the variable "."; "var" is a second
// variable with an attribute and no children.
//
//   <root a="1" q='x&"<>' t="true" f="false" f2="false" r="y" y="Y!">
//     <items><item v="A"/><item v="B"/><item v="C"/></items>
//     <leaf v="L"/>
//     <f/>
//   </root>
class TemplateFixture : public ::testing::Test
{
public:
    TemplateFixture()
        : Root(std::make_unique<THtXMLNode>(QStringLiteral(
              "<root a=\"1\" q=\"x&amp;&quot;&lt;&gt;\" t=\"true\" f=\"false\" f2=\"false\" r=\"y\" y=\"Y!\">"
              "<items><item v=\"A\"/><item v=\"B\"/><item v=\"C\"/></items><leaf v=\"L\"/><f/></root>"))),
          Var(std::make_unique<THtXMLNode>(QStringLiteral("<var w=\"W\"/>")))
    {
    }

    // The text the template renders to over the fixture's tree.
    QString Render(const QString& text)
    {
        THtTemplate t(text);
        t.SetVariable(QStringLiteral("."), Root.get());
        t.SetVariable(QStringLiteral("var"), Var.get());
        return t.Render();
    }

    std::unique_ptr<THtXMLNode> Root;
    std::unique_ptr<THtXMLNode> Var;
};
