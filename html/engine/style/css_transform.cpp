/*
 * Reads CSS transform functions into lengths and shifts points and rectangles by the translation
 * among them. Decode walks the tokens once and sends each argument either to a fixed axis length
 * or to the value list of a scale or matrix. TranslateType ties the two halves together: Decode
 * sets it, and X, Y and R look at it before they use TX and TY. Lengths convert through Style, so
 * copying has to end with binding them again.
 */
#include "html/engine/style/css_transform.h"

#include "html/markup/css/css_value.h"

namespace {

bool IsTranslation(TTransformType t)
{
    return t == ttTranslate || t == ttTranslateX || t == ttTranslateY || t == ttTranslateZ
           || t == ttTranslate3d;
}

} // namespace

// Each function's type comes from its name; an unknown name ends the list. Arguments
// are separated by commas or simply follow each other.
void TTransform::Decode(TCSSTokenSequence& TS)
{
    // A function fills only the axes it names: translateX(10px) sets TX and leaves the other three
    // auto.
    for (TMeasure* m : {&TX, &TY, &TZ, &TR})
        m->SetMeasureAuto(true);
    while (TS.T) {
        TTransformType type = ttNone;
        if (!KeywordToEnum("tt", TS.T->Name, TransformTypeInfo, type))
            return;
        TTransformItem* item = nullptr;
        const bool translation = IsTranslation(type) || type == ttRotate;
        if (translation) {
            // Translations and rotation share this field, so the last one decides: after
            // "translate(5px) rotate(9deg)" it is ttRotate, and X, Y and R shift nothing.
            TranslateType = type;
        } else if (type == ttScale || type == ttMatrix) {
            item = type == ttScale ? &Scale : &Matrix;
            item->TransformType = type;
            item->Values.clear();
        }
        if (!TS.Next() || TS.T->CType != ctOpenPar) // a name without arguments
            continue;
        TS.Next();
        for (int arg = 0; TS.T && TS.T->CType != ctClosePar; ++arg) {
            if (item) {
                TMeasure m;
                m.Style = Style;
                m.Decode(TS);
                item->Values.push_back(m);
            } else if (translation) {
                TMeasure* target = nullptr;
                // The function and the argument's place choose the axis: translate3d(1px, 2px,
                // 3px) fills TX, TY and TZ, while translateY(4px) puts its first argument in TY.
                if (arg == 0)
                    target = type == ttRotate ? &TR : type == ttTranslateY ? &TY
                                                  : type == ttTranslateZ ? &TZ
                                                                         : &TX;
                else if (arg == 1 && type != ttTranslateY && type != ttTranslateZ)
                    target = &TY;
                else if (arg == 2 && type == ttTranslate3d)
                    target = &TZ;
                if (target)
                    target->Decode(TS);
            }
            // Without a comma the token reached is already the next argument, so "10px, 20px" and
            // "10px 20px" read alike.
            if (TS.Next() && TS.T->CType == ctComma)
                TS.Next();
        }
        TS.Next(); // past ")"
    }
}

float TTransform::X(float ax) const
{
    if (TranslateType == ttTranslate || TranslateType == ttTranslateX || TranslateType == ttTranslate3d)
        return ax + static_cast<float>(TX.MeasureToPixels());
    return ax;
}

float TTransform::Y(float ay) const
{
    if (TranslateType == ttTranslate || TranslateType == ttTranslateY || TranslateType == ttTranslate3d)
        return ay + static_cast<float>(TY.MeasureToPixels());
    return ay;
}

TRect TTransform::R(const TRect& AR) const
{
    if (!IsTranslation(TranslateType))
        return AR;
    const int32_t dx = TX.MeasureToPixels();
    const int32_t dy = TY.MeasureToPixels();
    // Opposite edges move together, which keeps the size: with 10 and 5, the rectangle 0, 0, 100,
    // 50 becomes 10, 5, 110, 55.
    return TRect{AR.Left + dx, AR.Top + dy, AR.Right + dx, AR.Bottom + dy};
}

bool TTransform::Same(const TTransform& T) const
{
    return TranslateType == T.TranslateType && Rotate.TransformType == T.Rotate.TransformType
           && Scale.TransformType == T.Scale.TransformType;
}

void TTransform::Assign(const TTransform& T)
{
    for (auto [to, from] : {std::pair{&Rotate, &T.Rotate}, {&Scale, &T.Scale}, {&Matrix, &T.Matrix}}) {
        to->TransformType = from->TransformType;
        to->Values = from->Values;
    }
    TX.AssignValue(T.TX);
    TY.AssignValue(T.TY);
    TZ.AssignValue(T.TZ);
    TR.AssignValue(T.TR);
    TranslateType = T.TranslateType;
    // Has to come last: the copied Values may still point to T's style.
    BindTo(Style);
}

void TTransform::BindTo(TElementStyle* AStyle)
{
    Style = AStyle;
    for (TMeasure* m : {&TX, &TY, &TZ, &TR})
        m->Style = AStyle;
    for (TTransformItem* item : {&Rotate, &Scale, &Matrix})
        for (TMeasure& m : item->Values)
            m.Style = AStyle;
}
