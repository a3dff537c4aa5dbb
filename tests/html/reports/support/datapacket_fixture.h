#pragma once

#include "html/markup/nodes/html_node.h"
#include "html/reports/document/report_document.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// A rendered report read back as a node tree, to look at the tables it holds.
class TRenderedReport
{
public:
    explicit TRenderedReport(const QString& Report, const std::function<void(THtReportDocument&)>& Prepare = {})
    {
        THtReportDocument document;
        if (Prepare)
            Prepare(document);
        document.Parse(Report);
        Text = document.Render();
        Tree = std::make_unique<THTMLNode>();
        Tree->Parse(Text);
    }

    // Every element of the tag below Under (the whole tree when nil), in document order.
    std::vector<THTMLNode*> All(const QString& Tag, THTMLNode* Under = nullptr) const
    {
        std::vector<THTMLNode*> found;
        Collect(Under ? Under : Tree.get(), Tag, found);
        return found;
    }

    // The text of each cell of a row, or each row's cell texts.
    static std::vector<QString> Texts(const std::vector<THTMLNode*>& Nodes)
    {
        std::vector<QString> texts;
        for (THTMLNode* node : Nodes)
            texts.push_back(node->InnerText());
        return texts;
    }

    QString Text;
    std::unique_ptr<THTMLNode> Tree;

private:
    static void Collect(THTMLNode* Node, const QString& Tag, std::vector<THTMLNode*>& Found)
    {
        for (int32_t i = 0; i < Node->Count(); ++i) {
            THTMLNode* child = Node->Nodes()->Nodes(i);
            if (child->Tag() == Tag)
                Found.push_back(child);
            Collect(child, Tag, Found);
        }
    }
};

// A packet's markup from its fields and rows, the rest of metadata's attributes given.
inline QString Packet(const QString& Fields, const QString& Rows, const QString& MetaAttributes = QString(),
                      const QString& Extra = QString())
{
    return QStringLiteral("<datapacket><metadata %1><fields>%2</fields></metadata><rowdata>%3</rowdata>%4</datapacket>")
        .arg(MetaAttributes, Fields, Rows, Extra);
}
