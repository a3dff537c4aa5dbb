#pragma once

#include "html/markup/nodes/html_node.h"
#include "html/reports/datapackets/datapacket_processor.h"

#include <memory>

// The datapacket tag of a report: on its first write it renders its own markup through
// the report's variables, builds the table from it and becomes a "div" holding that
// table. A packet inside another packet is left to the outer one.
class TDatapacketElement : public THTMLNode
{
public:
    static THtmlNodeClass NodeClass();

    // Lives only while the element processes itself.
    std::unique_ptr<TDatapacketProcessor> Processor;
    bool Processed = false;

    void FastInnerHTML(TFastString& FS) override;
    void Process();
    virtual void CreateTable();
};
