#pragma once

#include "html/engine/layout/flow.h"
#include "html/engine/support/element_test_util.h"
#include "html/engine/text/text_element.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"
#include "platform/graphics/text_measurer.h"

#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// The pieces of the run's lines, as drawn.
inline QStringList Pieces(const TTextElement& Run)
{
    QStringList pieces;
    for (const TTextLine& line : Run.Lines)
        pieces << Run.Text().mid(line.Start - 1, line.Count);
    return pieces;
}

inline std::vector<int32_t> Widths(const TTextElement& Run)
{
    std::vector<int32_t> widths;
    for (const TTextLine& line : Run.Lines)
        widths.push_back(line.Width);
    return widths;
}

// A document that measures on a bitmap, with a block container "box" whose children are
// laid out into its flow. Its font is 20 px: under the fixed-metric measurer every
// character is 10 px wide, the font's ascent is 16 px and its line height 22 px.
class TextFixture : public testing::Test
{
protected:
    explicit TextFixture(std::shared_ptr<const TTextMeasurer> Measurer = std::make_shared<TFixedTextMeasurer>())
        : measurer(std::move(Measurer)), image(NewBitmapImage(400, 300)), canvas(&image)
    {
        image.fill(Qt::white);
        doc.Surface->SetCanvas(&canvas);
        box = AddTagged(doc, "div");
        box->Style()->SetDisplay(dsBlock);
        box->Style()->FontName = QStringLiteral("Arial");
        box->Style()->FontSize.SetMeasureValue(20);
        box->Style()->FontSize.SetMeasureUnit(muPX);
        box->Style()->fTextColor = 0xFF000000;
    }

    TElementStyle& Style() { return *box->Style(); }

    TTextElement* AddText(TElement& Parent, const QString& Text)
    {
        auto* run = static_cast<TTextElement*>(Parent.AddChild(TTextElement::NodeClass()));
        run->SetContent(Text);
        return run;
    }
    TTextElement* AddText(const QString& Text) { return AddText(*box, Text); }
    // An inline element (inheriting the box's style) to put runs into.
    TElement* AddInline(const char* Tag) { return AddTagged(*box, Tag); }
    // An empty block child, a neighbour that breaks lines.
    TElement* AddBlock()
    {
        TElement* p = AddTagged(*box, "p");
        p->Style()->SetDisplay(dsBlock);
        return p;
    }

    // Lays the box's children out into its flow at the width: runs, the runs inside
    // inline children, blocks each on lines of their own; then closes the last line.
    TFlow& Layout(int32_t Width)
    {
        TFlow& flow = *box->EnsureSelfFlow();
        flow.R = Rect(0, 0, Width, 1000);
        flow.Reset(true);
        LayoutChildren(*box, flow);
        flow.NextLine(true, true, box);
        return flow;
    }

    TScopedTextMeasurer measurer;
    QImage image;
    TCanvas canvas;
    THtDocument doc;
    TElement* box = nullptr;

private:
    void LayoutChildren(TElement& Parent, TFlow& Flow)
    {
        for (int32_t i = 0; i < Parent.Count(); ++i) {
            TElement* e = Parent.Element(i);
            if (auto* run = dynamic_cast<TTextElement*>(e)) {
                run->Calc(&Flow);
            } else if (e->Style()->Display() == dsInline) {
                LayoutChildren(*e, Flow);
            } else {
                if (!Flow.IsLineStart())
                    Flow.NextLine(true, true, e);
                e->StartLine = e->EndLine = Flow.Line;
                Flow.GetLine(Flow.Line)->Height = 10;
                Flow.NextLine(true, false, e);
            }
        }
    }
};

// Counts the widths measured through the measurer it wraps.
class TCountingMeasurer final : public TTextMeasurer
{
public:
    explicit TCountingMeasurer(std::shared_ptr<const TTextMeasurer> Inner) : fInner(std::move(Inner)) {}

    TTextMetric TextMetrics(const TGPFont& font) const override { return fInner->TextMetrics(font); }
    TFamilyMetrics FamilyMetrics(const QString& family, int32_t style) const override
    {
        return fInner->FamilyMetrics(family, style);
    }
    float TextWidth(const QString& text, const TGPFont& font) const override
    {
        ++Count;
        return fInner->TextWidth(text, font);
    }
    bool HasFamily(const QString& family) const override { return fInner->HasFamily(family); }

    mutable int32_t Count = 0;

private:
    std::shared_ptr<const TTextMeasurer> fInner;
};
