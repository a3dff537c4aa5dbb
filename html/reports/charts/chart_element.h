#pragma once

#include "html/markup/nodes/html_node.h"

#include <memory>

class TChartProcessor;

// The chart tag of a report: when its markup has been read, it draws its rows and turns
// into the svg element of the drawing. A chart inside a datapacket, or one with neither
// rowdata nor sql, stays as written.
class TChartElement : public THTMLNode
{
public:
    TChartElement();
    ~TChartElement() override;

    static THtmlNodeClass NodeClass();

    // Set only while the chart is drawn.
    std::unique_ptr<TChartProcessor> Processor;

    void AfterParse() override;
    virtual void CreateChart();
    // The drawing of rows from an adapter writes "{" as a character reference, so that
    // the report's template pass shows such texts instead of filling them.
    void FastInnerHTML(TFastString& FS) override;

private:
    bool fDataFromAdapter = false;
};
