#pragma once

#include "Libs/gui/vxml_tree.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/graphics/text_measurer.h"

#include "support/null_app_server.h"

#include <QImage>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

// A DATAPACKET row set: FIELD elements with the given attributes inside
// METADATA/FIELDS, and R rows inside ROWDATA.
inline QString PacketText(const QString& Fields, const QString& Rows)
{
    return QStringLiteral("<DATAPACKET><METADATA><FIELDS>") + Fields + QStringLiteral("</FIELDS></METADATA><ROWDATA>") +
           Rows + QStringLiteral("</ROWDATA></DATAPACKET>");
}

inline std::unique_ptr<TXMLNode> Packet(const QString& Fields, const QString& Rows)
{
    return TXMLNode::CreateDoc(PacketText(Fields, Rows));
}

// The grid with its protected hooks open to the tests.
class TTestGrid : public framework::TVXMLTree
{
public:
    using framework::TVXMLTree::DoCompare;
    using framework::TVXMLTree::GetHintText;
    using framework::TVXMLTree::GetImageIndex;
};

// A grid of 600 x 400 shown offscreen with a 16 px font; documents measure text with the
// fixed-metric measurer.
struct TShownGrid
{
    TShownGrid()
    {
        Grid.SetFont(QStringLiteral("DejaVu Sans"), 16);
        Grid.resize(600, 400);
        Grid.show();
    }

    // The node of a top-level row.
    TVirtualNode* Top(int Index) { return Grid.RootNode()->Children.at(size_t(Index)).get(); }
    // The attribute of every top-level row, in the order shown.
    std::vector<QString> Column(const QString& Attr)
    {
        std::vector<QString> values;
        for (const auto& node : Grid.RootNode()->Children)
            values.push_back(Grid.XML(node.get())->GetAttr(Attr));
        return values;
    }
    QImage Grab() { return Grid.viewport()->grab().toImage(); }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    TTestGrid Grid;
};

// An application server that records the components it is asked to edit.
class TRecordingAppServer : public TNullAppServer
{
public:
    struct TEdit
    {
        TComponent* Component;
        QString Name;
        framework::TXFrame* Frame;
        TXMLNode* Data;
    };

    bool EditComponent(TComponent* Component, const QString& Name, framework::TXFrame* Frame, TXMLNode* Data) override
    {
        Edits.push_back({Component, Name, Frame, Data});
        return false;
    }

    std::vector<TEdit> Edits;
};

// The recording server as the process's AppServer while it lives.
struct TScopedAppServer
{
    TScopedAppServer() : Previous(std::exchange(framework::AppServer, &Server)) {}
    ~TScopedAppServer() { framework::AppServer = Previous; }

    TRecordingAppServer Server;
    framework::TAppServer* Previous;
};
