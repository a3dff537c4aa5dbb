// Applies every declaration of arbitrary CSS to a style bound to an element of a
// document, converts every length and copies the style around the way the cascade does.
// Unknown or malformed values are passed over, so any exception or crash is a finding.
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/markup/css/css_parser.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void Convert(const TElementStyle& s)
{
    for (const TMeasure* m : s.LayoutMeasures()) {
        (void)m->MeasureToPixels();
        (void)m->FPixels();
    }
    for (int32_t i = 0; i < 4; ++i)
        (void)s.GetBorder(i)->W();
    (void)s.MaxBorderRadius();
    if (s.Transform())
        (void)s.Transform()->R(TRect{0, 0, 10, 10});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto doc = std::make_unique<THtDocument>();
    doc->DrawRect = TRect{0, 0, 800, 600};
    TElement* parent = static_cast<TElement*>(doc->AddChild(TElement::NodeClass()));
    parent->Style()->SetDisplay(dsBlock);
    parent->InnerWidth = 300;
    TElement* e = static_cast<TElement*>(parent->AddChild(TElement::NodeClass()));
    TCSSParser parser(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), true);
    while (parser.NextSection()) {
        for (const TCSSValue& value : parser.Section->Values) {
            parent->Style()->ApplyDeclaration(value);
            e->Style()->ApplyDeclaration(value);
        }
    }
    TElementStyle* s = e->Style();
    s->BindMeasures();
    Convert(*s);
    s->SaveBase();
    s->SaveOld();
    s->inherit(*parent->Style());
    s->Assign(*s->Base());
    (void)s->SameStyle(*s->Old, true);
    (void)s->SameStyle(*s->Old, false);
    Convert(*s);
    return 0;
}
