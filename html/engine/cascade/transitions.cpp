#include "html/engine/cascade/transitions.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/style/element_style.h"
#include "html/markup/graphics/surface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

bool SameFloat(float a, float b)
{
    const float scale = std::max({1.0f, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= 1e-5f * scale;
}

// The transition declared under Name; with AllowAll, a copy of the one declared for
// "all" is filed under Name when Name has none.
TTransition* FindTransition(TElementStyle& S, const QString& Name, bool AllowAll)
{
    if (!S.Transitions())
        return nullptr;
    TTransitionList& list = *S.Transitions();
    int32_t index = list.IndexOf(Name);
    if (index >= 0)
        return list.Objects(index);
    if (!AllowAll)
        return nullptr;
    index = list.IndexOf(u"all");
    if (index < 0)
        return nullptr;
    const TTransition* all = list.Objects(index);
    index = list.AddObject(Name, std::make_unique<TTransition>(all->Time, all->Timing));
    return list.Objects(index);
}

// The document that runs the element's animations; null outside a document.
THtDocument* DocumentOf(const TElementStyle& S)
{
    return S.Element() ? S.Element()->Document() : nullptr;
}

// Leaves the property at its old value: through the setter when there is one.
template <class T, class Setter>
void KeepOld(T* V, T Old, const Setter& setter)
{
    if (setter)
        setter(Old);
    else
        WriteAnimatedValue(*V, Old);
}

// A new animation of the property, timed as its transition says, with the target's
// effects on layout and style.
template <class TAnimation, class Setter>
std::unique_ptr<TAnimation> NewAnimation(const TElementStyle& S, const TTransition& transition,
                                         const TTransitionTarget& Target, const Setter& setter)
{
    auto A = std::make_unique<TAnimation>();
    A->Element = S.Element();
    A->Timing = transition.Timing;
    A->Setter = setter;
    A->NeedRecalc = Target.NeedRecalc;
    A->ChangeStyle = Target.ChangeStyle;
    return A;
}

void StartFloat(TElementStyle& S, const TTransitionTarget& Target, float* V, float New, float Old,
                const TFloatSetter& Setter)
{
    if (SameFloat(New, Old))
        return;
    TTransition* transition = FindTransition(S, Target.Name, true);
    if (!transition)
        return;
    const float end = New == -1 ? Target.EndIfNone : New;
    const float start = Old == -1 ? Target.StartIfNone : Old;
    if (std::fabs(end - start) <= 0.01f) {
        KeepOld(V, Old, Setter);
        return;
    }
    THtDocument* doc = DocumentOf(S);
    if (!doc)
        return;
    transition->Float = end;
    auto A = NewAnimation<TAnimatedFloat>(S, *transition, Target, Setter);
    // Moving to the stand-in of "none" (the content height): layout must run twice to
    // settle.
    if (Target.EndIfNone != -1 && end == Target.EndIfNone)
        doc->NeedDoubleRecalc = true;
    A->Start(start, end, transition->Time, V);
    doc->Animations.AddAnimation(std::move(A));
}

float MeasureNumber(const TMeasure& M)
{
    return M.GetMeasureAuto() ? -1.0f : M.fValue;
}

// Writes an animated number into a length: -1 makes it auto, any other number becomes
// its value. The animation thread calls it while the window thread may read the
// length, so the value and the pixel cache are written as whole cells.
void SetMeasureNumber(TMeasure& M, float Value)
{
    if (Value == -1) {
        if (!M.GetMeasureAuto())
            M.SetMeasureAuto(true);
    } else if (M.GetMeasureAuto() || ReadAnimatedValue(M.fValue) != Value) {
        WriteAnimatedValue(M.fValue, Value);
        if (M.GetMeasureAuto())
            M.SetMeasureAuto(false);
    } else {
        return;
    }
    std::atomic_ref<int32_t>(M.xPixels).store(MeasureNotComputed, std::memory_order_relaxed);
}

} // namespace

void AddFloatTransition(TElementStyle& S, const TTransitionTarget& Target, float* V, float Old,
                        const TFloatSetter& Setter)
{
    StartFloat(S, Target, V, ReadAnimatedValue(*V), Old, Setter);
}

void AddMeasureTransition(TElementStyle& S, const TTransitionTarget& Target, TMeasure& M, const TMeasure& Old)
{
    TMeasure* m = &M;
    StartFloat(S, Target, &M.fValue, MeasureNumber(M), MeasureNumber(Old),
               [m](float Value) { SetMeasureNumber(*m, Value); });
}

void AddColorTransition(TElementStyle& S, const TTransitionTarget& Target, uint32_t* V, uint32_t Old,
                        const TColorSetter& Setter)
{
    const uint32_t New = ReadAnimatedValue(*V);
    if (New == Old)
        return;
    TTransition* transition = FindTransition(S, Target.Name, false);
    if (!transition)
        return;
    if (transition->Color == New) {
        // Already heading there: the running animation goes on from the current colour.
        KeepOld(V, Old, Setter);
        return;
    }
    THtDocument* doc = DocumentOf(S);
    if (!doc)
        return;
    transition->Color = New;
    auto A = NewAnimation<TAnimatedColor>(S, *transition, Target, Setter);
    A->Start(Old, New, transition->Time, V);
    doc->Animations.AddAnimation(std::move(A));
}

int32_t TElementStyle::ApplyTransitions()
{
    // Nothing to compare with, nothing declared, or pages: values change at once.
    if (!Old || !Transitions())
        return 0;
    if (const TSurface* surface = Surface(); surface && surface->Paged())
        return 0;
    TElementStyle& old = *Old;
    const float contentHeight = fElement ? static_cast<float>(fElement->ContentHeight) : -1.0f;

    AddMeasureTransition(*this, {QStringLiteral("width"), true}, Width, old.Width);
    AddMeasureTransition(*this, {QStringLiteral("height"), true, false, contentHeight, contentHeight},
                         Height, old.Height);
    if (HasLengths() || old.HasLengths()) {
        TRareLengths& L = NeedLengths();
        AddMeasureTransition(*this, {QStringLiteral("max-height"), true}, L.MaxHeight, old.MaxHeight());
        AddMeasureTransition(*this, {QStringLiteral("left"), true}, L.Left, old.Left());
        AddMeasureTransition(*this, {QStringLiteral("top"), true}, L.Top, old.Top());
    }
    AddFloatTransition(*this, {QStringLiteral("opacity")}, &fOpacity, old.fOpacity,
                       [this](float Value) { SetOpacity(Value); });
    AddFloatTransition(*this, {QStringLiteral("zoom"), true}, &Zoom, old.Zoom,
                       [this](float Value) { SetZoom(Value); });
    if (fBackground)
        AddFloatTransition(*this, {QStringLiteral("blur")}, &GetBackground()->Blur, old.GetBackground()->Blur);

    // A shadow that went away fades out: it stays, with opacity 0 as its target.
    if (old.BoxShadow() && old.BoxShadow()->Opacity == 1 && BoxShadow() && BoxShadow()->Opacity == 0) {
        BoxShadow()->Assign(*old.BoxShadow());
        BoxShadow()->Opacity = 0;
    }
    if (!old.BoxShadow())
        old.NeedBoxShadow();
    if (BoxShadow()) {
        const TTransitionTarget shadow{QStringLiteral("box-shadow")};
        AddFloatTransition(*this, shadow, &BoxShadow()->Opacity, old.BoxShadow()->Opacity);
        AddColorTransition(*this, shadow, &BoxShadow()->Color, old.BoxShadow()->Color);
    }
    if (fBackground)
        AddColorTransition(*this, {QStringLiteral("background-color")}, &GetBackground()->Color,
                           old.GetBackground()->Color);
    AddColorTransition(*this, {QStringLiteral("color"), false, true}, &fTextColor, old.fTextColor);
    AddColorTransition(*this, {QStringLiteral("border-color")}, &fBorderColor, old.fBorderColor,
                       [this](uint32_t Value) { SetBorderColor(Value); });
    if (TextShadow() && old.TextShadow())
        AddColorTransition(*this, {QStringLiteral("text-shadow")}, &TextShadow()->Color, old.TextShadow()->Color);

    if (Transform() && old.Transform()) {
        const TTransformType type = Transform()->TranslateType;
        if (type == ttTranslate || type == ttTranslateX || type == ttTranslate3d)
            AddMeasureTransition(*this, {QStringLiteral("translatex")}, Transform()->TX, old.Transform()->TX);
        if (type == ttTranslate || type == ttTranslateY || type == ttTranslate3d)
            AddMeasureTransition(*this, {QStringLiteral("translatey")}, Transform()->TY, old.Transform()->TY);
        if (type == ttRotate)
            AddMeasureTransition(*this, {QStringLiteral("rotate")}, Transform()->TR, old.Transform()->TR);
    }
    return 0;
}
