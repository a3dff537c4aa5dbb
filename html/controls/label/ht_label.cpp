// The label's life: its document, built from the caption, measured and painted.
#include "html/controls/label/ht_label.h"

#include "html/controls/common/true_type_font.h"
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/style/element_style.h"
#include "html/markup/graphics/color_helpers.h"

#include <algorithm>
#include <cstdlib>

THtLabel::THtLabel(TComponent* AOwner, QWidget* Parent)
    : TLabel(AOwner, Parent), fHtHint(std::make_unique<THtBalloonHint>())
{
    SetClassName(QStringLiteral("THtLabel"));
    SetTransparent(true);
}

THtLabel::~THtLabel()
{
    MarkDestroying();
    fDoc.reset();
    fHtHint.reset();
}

void THtLabel::CreateDoc()
{
    fDoc = NewHtDocument();
    THtDocument* d = fDoc.get();
    d->OnClick = [this](TElement* E) { LabelDocClick(E); };
    d->OnRepaint = [this](TElement* E) { LabelDocRepaint(E); };
    d->EnableSelection = true;
    d->Style()->WhiteSpace = WordWrap() ? wsNormal : wsNowrap;
    d->Style()->GetBackground()->Color = ThemedColorToARGB(this, Color());
    d->OnURLEnter = [this](TElement* E) { DoUrlEnter(E); };
    d->OnURLExit = [this](TElement* E) { DoUrlExit(E); };
    if (fOnGetURL)
        d->OnGetUrl = fOnGetURL;
    if (IsTrueTypeFont(FontName()))
        d->Style()->FontName = FontName();
    d->Style()->FontSize.SetMeasurePixels(std::abs(FontHeight()));
    d->Styles->Parse(fStyles.Text(), -1, false);
}

void THtLabel::AdjustBounds()
{
    fMinimumSize = QSize();
    QString text = Caption();
    if (text.isEmpty())
        text = QStringLiteral(" ");
    if (text != LastCaption) {
        THtDocumentPtr old = std::move(fDoc);
        CreateDoc();
        if (old && fDoc)
            fDoc->AdaptiveZoom = old->AdaptiveZoom;
        old.reset();
        fDoc->Parse(text);
        LastCaption = text;
    } else if (fDoc) {
        SetRootFont();
        fDoc->SetChanged(true);
    }
    if (fDoc)
        fDoc->Style()->GetBackground()->Color = ThemedColorToARGB(this, Color());
    TLabel::AdjustBounds();
}

// The computed root starts again from its saved base at each restyle, so both change.
void THtLabel::SetRootFont()
{
    const bool takeName = fDoc->Style()->FontName != FontName() && IsTrueTypeFont(FontName());
    for (TElementStyle* s : {fDoc->Style(), fDoc->Style()->Base()}) {
        if (!s)
            continue;
        s->FontSize.SetMeasurePixels(std::abs(FontHeight()));
        if (takeName)
            s->FontName = FontName();
    }
}

QSize THtLabel::minimumSizeHint() const
{
    if (fMinimumSize.isValid())
        return fMinimumSize;
    // Measuring lays the caption out at a width and draws nothing; a label of its own
    // size lays it out again at its width when it paints.
    auto* self = const_cast<THtLabel*>(this);
    const auto measure = [self](int32_t Width) {
        TRect R = Rect(0, 0, Width, self->height());
        self->DoDrawText(R, DT_EXPANDTABS | DT_CALCRECT | (self->WordWrap() ? DT_WORDBREAK : 0));
        return QSize(R.Width(), R.Height());
    };
    // The width AutoSize measures at: the caption on one line.
    const QSize line = measure(10000);
    int32_t width = line.width();
    // A label that wraps its words is as wide as its widest word, with the document's
    // margins, borders and padding (a narrower one would break the word).
    if (WordWrap() && !AutoSize() && fDoc)
        width = std::min(width, fDoc->WordWidth + fDoc->OuterDeltaX() + fDoc->InnerDeltaX() + 1);
    fMinimumSize = QSize(width, std::min(line.height(), sizeHint().height()));
    return fMinimumSize;
}

void THtLabel::DoDrawText(TRect& R, uint32_t Flags)
{
    QString text = Caption();
    if ((Flags & DT_CALCRECT) && text.isEmpty())
        text = QStringLiteral(" ");
    if (text.isEmpty())
        return;
    const uint32_t f = Flags | DT_NOPREFIX;
    if (!fDoc)
        CreateDoc();
    if (f & DT_CALCRECT) {
        fDoc->CalcSize(AutoSize() ? 10000 : R.Width());
        R.Right = R.Left + fDoc->CalcWidth + 1;
        R.Bottom = R.Top + fDoc->CalcHeight + 1;
        fDoc->DrawRect = R;
    } else if (Canvas()) {
        // A label of its own size shows its caption laid out at its width, whatever
        // width a layout measured it at last.
        if (!AutoSize() && fDoc->ClientWidth != R.Width())
            fDoc->NeedRecalc = true;
        fDoc->Draw(Canvas(), R);
    }
}

void THtLabel::Paint()
{
    if (ComponentState()[csDestroying] || ComponentState()[csLoading])
        return;
    TLabel::Paint();
}

// The document's picture changed: the label paints at once rather than later.
void THtLabel::LabelDocRepaint(TElement*)
{
    if (ComponentState()[csDestroying] || ComponentState()[csLoading])
        return;
    Repaint();
}

void THtLabel::SetOnGetURL(TGetUrlEvent Value)
{
    fOnGetURL = std::move(Value);
    if (fDoc)
        fDoc->OnGetUrl = fOnGetURL;
}
