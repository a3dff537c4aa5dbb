/*
 * Turns a button's text into an HTML document and paints it, with glyph, background and focus
 * frame, through an off-screen image. Measuring and painting both go through PrepareDoc, which
 * keeps one document until the text changes, so whichever comes first builds it. Mouse moves and
 * checked-state changes act only on a document that already exists.
 */
#include "html/controls/lists/button_caption.h"

#include "html/controls/common/true_type_font.h"
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/style/element_style.h"
#include "html/markup/graphics/color_helpers.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

// The lowest byte is red: 0x0000FF gives QColor(255, 0, 0).
QColor ColorOf(uint32_t BGR)
{
    return QColor(int(BGR & 0xFF), int((BGR >> 8) & 0xFF), int((BGR >> 16) & 0xFF));
}

// A font sized in points reports a pixelSize() of -1; the height then comes from the font Qt
// resolved.
int32_t PixelHeight(const QFont& Font)
{
    return Font.pixelSize() > 0 ? Font.pixelSize() : QFontInfo(Font).pixelSize();
}

} // namespace

THtButtonCaption::THtButtonCaption(QAbstractButton& Button, QString WrapperClass)
    : fButton(Button), fWrapperClass(std::move(WrapperClass))
{
}

THtButtonCaption::~THtButtonCaption() = default;

void THtButtonCaption::PrepareDoc(bool WordWrap, bool Checked, TColor Color)
{
    const QString caption = fButton.text();
    if (LastCaption != caption)
        Doc.reset();
    if (Doc)
        return;
    Doc = NewHtDocument();
    THtDocument* d = Doc.get();
    const QString html = u"<div class=\""_qs + fWrapperClass + u"\">"_qs + caption + u"</div>"_qs;
    d->Styles->Parse(Styles.Text(), -1, false);
    if (!WordWrap)
        d->Style()->WhiteSpace = wsNowrap;
    const QString fontName = fButton.font().family();
    if (IsTrueTypeFont(fontName))
        d->Style()->FontName = fontName;
    d->Style()->FontSize.SetMeasurePixels(std::abs(PixelHeight(fButton.font())));
    d->Parse(html);
    if (!Transparent) {
        const uint32_t background = ThemedColorToARGB(&fButton, Color);
        // The computed root starts again from its saved base at each restyle, so a colour set on
        // the first alone would be lost.
        for (TElementStyle* s : {d->Style(), d->Style()->Base()})
            if (s)
                s->GetBackground()->Color = background;
    }
    // A picture of the caption changed (a hover): the button paints again.
    d->OnRepaint = [this](TElement*) { fButton.update(); };
    if (OnGetURL)
        d->OnGetUrl = OnGetURL;
    // Recorded only after the parse: if parsing a changed caption throws, the next call still
    // finds the old text here and builds again.
    LastCaption = caption;
    // The wrapper shows the state the button has now, not only after its next change.
    if (Checked)
        MirrorChecked(true);
}

QSize THtButtonCaption::ContentSize(bool WordWrap, bool Checked, TColor Color)
{
    PrepareDoc(WordWrap, Checked, Color);
    // The stored pointer is only compared, never followed, as its document may be gone. A new
    // document can get the same address, so the caption is compared too.
    if (Doc.get() == fMeasuredDoc && LastCaption == fMeasuredCaption)
        return fContentSize;
    // Laid out at the width a label measures its caption at; the paint lays it out again
    // in its own rectangle.
    THtDocument* d = Doc.get();
    d->DrawRect = Rect(0, 0, 10000, std::max(fButton.height(), 1));
    d->CalcSize(10000);
    int32_t width = d->CalcWidth;
    // With a line of 300 pixels, a widest word of 60 and 4 + 6 pixels of outer and inner space,
    // the width is min(300, 70) = 70.
    if (WordWrap)
        width = std::min(width, d->WordWidth + d->OuterDeltaX() + d->InnerDeltaX());
    fMeasuredDoc = d;
    fMeasuredCaption = LastCaption;
    fContentSize = QSize(width, d->CalcHeight);
    return fContentSize;
}

void THtButtonCaption::MirrorChecked(bool Checked)
{
    if (!Doc)
        return;
    // Child 0 is the wrapper div that PrepareDoc puts round the caption.
    if (TElement* wrapper = Doc->ChildAt(0))
        wrapper->Style()->ApplyPseudoClass(pcChecked, Checked);
    Doc->RecalcStyles();
}

void THtButtonCaption::PaintButton(QPainter& Target, const std::function<void(TCanvas&)>& DrawGlyph,
                                   const TRect& CaptionRect, const TRect& FocusRect, bool WordWrap, bool Checked,
                                   TColor Color)
{
    // At least 1 x 1, so that there is an image to paint on while the button has no size.
    QImage bitmap = NewBitmapImage(std::max(fButton.width(), 1), std::max(fButton.height(), 1));
    {
        TCanvas canvas(&bitmap);
        QPainter* painter = canvas.Painter();
        // Platform styles count as enabled: the parent's background, where there is one.
        if (const QWidget* parent = fButton.parentWidget())
            painter->fillRect(bitmap.rect(), parent->palette().brush(parent->backgroundRole()));
        else
            painter->fillRect(bitmap.rect(), ColorOf(ColorToRGB(Color, ControlPalette(&fButton))));
        DrawGlyph(canvas);
        PrepareDoc(WordWrap, Checked, Color);
        // A handler of the layout or the paint may change the caption: this document
        // stays until it lets go of the canvas.
        THtDocument* doc = Doc.get();
        THtDocument::TEntryScope keep(doc);
        // ContentSize may have left the document laid out 10000 pixels wide, so the real rectangle
        // is set before the layout is done again.
        doc->DrawRect = CaptionRect;
        doc->Recalc();
        doc->Draw(&canvas, CaptionRect);
        // The canvas lives for this paint only.
        doc->DestCanvas = nullptr;
        keep.Close();
        if (fButton.hasFocus()) {
            painter = canvas.Painter();
            painter->save();
            const QPalette palette = ControlPalette(&fButton);
            QPen pen(ColorOf(ColorToRGB(clWindowFrame, palette)), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->setBackground(ColorOf(ColorToRGB(clBtnFace, palette)));
            // In opaque mode the gaps between the dots are filled with the button face colour
            // instead of showing the picture beneath.
            painter->setBackgroundMode(Qt::OpaqueMode);
            // A one-pixel outline covers one pixel more than the size of its QRect: a focus
            // rectangle of 100 x 20 is passed as 99 x 19 to stay inside it.
            painter->drawRect(QRect(FocusRect.Left, FocusRect.Top, FocusRect.Width() - 1, FocusRect.Height() - 1));
            painter->restore();
        }
        // Painting on the image ends here, before the image is copied to the target.
        canvas.EndPaint();
    }
    Target.drawImage(0, 0, bitmap);
}

void THtButtonCaption::ShowHTMLHint()
{
    if (HTMLHint.Count() == 0)
        return;
    // The style lines and the URL handler are also handed over only here, so later changes to them
    // are not passed to an existing hint.
    if (!BHint) {
        BHint = std::make_unique<THtBalloonHint>();
        BHint->SetStyles(Styles);
        BHint->SetDescription(HTMLHint.Text());
        if (OnGetURL)
            BHint->OnGetURL = OnGetURL;
    }
    BHint->ShowHint(&fButton);
}

void THtButtonCaption::MouseLeave()
{
    // A point outside the button, which ends the hover in the document.
    if (Doc)
        Doc->OnMouseMove(-100, -100, TShiftState());
    if (BHint)
        BHint->HideHint();
}

void THtButtonCaption::MouseMove(int32_t X, int32_t Y)
{
    if (Doc)
        Doc->OnMouseMove(X, Y, TShiftState());
}
