#pragma once

#include "html/markup/strings/fast_string_list.h"
#include "html/markup/xml/object_to_xml.h"
#include "html/reports/templates/template_context.h"
#include "html/reports/templates/template_item.h"
#include "html/reports/templates/template_text.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

class THtXMLNode;

// A template over the light XML tree: parsed once, rendered any number of times with the
// variables set at the time. Rendering starts from the variable ".".
class THtTemplate
{
public:
    explicit THtTemplate(const QString& ATemplate = QString());
    ~THtTemplate();
    THtTemplate(const THtTemplate&) = delete;
    THtTemplate& operator=(const THtTemplate&) = delete;

    // Parses ATemplate, replacing what an earlier call parsed. A text without "{{" is
    // kept as it is and rendered unchanged.
    void Parse(const QString& ATemplate);
    // Sets the node of the variable Name (names compared ignoring case); the node stays
    // with its owner and must outlive the renderings that use it.
    void SetVariable(const QString& Name, THtXMLNode* V);
    THtXMLNode* GetVariable(QStringView Name) const;

    void Render(QString& Result);
    QString Render()
    {
        QString result;
        Render(result);
        return result;
    }

    // The text a tag prints for Name: "-index", ".", a variable's markup, or an
    // attribute reached by a path from the current node.
    QString GetValue(const QString& Name) const;
    // The node a section iterates: a child of the current node or a variable, then
    // children along the rest of the dotted path; nil when a step finds nothing.
    THtXMLNode* FindNode(const QString& Name) const;

    std::unique_ptr<THtXMLNode> AsHtXML(const QString& Tag) const;
    static const THtPropertyTable<THtTemplate>& PropertyTable();

    // The folder of the file the template was read from; "include" reads below it (and
    // below the folders of SetTemplateIncludeFolders). Empty for a template made from text.
    QString Folder;
    // The Folder of the template rendering on this thread, or of the nearest one around
    // it that has one; empty outside rendering.
    static QString RenderingFolder();

    // Renders for an SQL text: every tag's value, "{{{x}}}" and "{{&x}}" included, is
    // written by AddSQLTemplateValue instead of escaped for HTML, so that no value can
    // change the statement. SQLState follows the text while it is written.
    bool SQLText = false;
    TSQLTextState SQLState;

    std::unique_ptr<THtContextStack> Stack;
    std::unique_ptr<THtContext> Context;
    bool NoTemplate = false;
    int32_t TemplateSize = 0;

private:
    TFastStringListOf<THtXMLNode, false> Vars; // sorted; the nodes are not owned
    std::vector<std::unique_ptr<THtTemplateItem>> Items;
    QString FTemplate; // the text, kept only when it holds no tag
};
