/*
 * Hands the current word wrap, checked state and colour to the caption helper with each request to
 * build, measure or paint, so the button keeps no copy of them here. Event handlers run the base
 * class first, then pass the event on to the caption. Painting is one helper call that takes the
 * glyph drawing as a callback.
 */
#include "html/controls/lists/ht_radio_button.h"

#include "platform/graphics/canvas.h"

#include <QPainter>
#include <algorithm>
#include <QStyle>
#include <QStyleOptionButton>

THtRadioButton::THtRadioButton(TComponent* AOwner, QWidget* Parent) : TRadioButton(AOwner, Parent)
{
    SetClassName(QStringLiteral("THtRadioButton"));
}

THtRadioButton::~THtRadioButton() = default;

void THtRadioButton::PrepareDoc()
{
    fCaption.PrepareDoc(WordWrap(), Checked(), Color());
}

// The 20 is the caption's left edge in PaintButton and the 16 the glyph's height: a 30 by 12
// caption asks for 50 by 16.
QSize THtRadioButton::minimumSizeHint() const
{
    // Measuring builds and lays out the caption's document, which draws nothing.
    auto* self = const_cast<THtRadioButton*>(this);
    const QSize content = self->fCaption.ContentSize(WordWrap(), Checked(), Color());
    // The glyph and the caption right of it, in the place the paint gives it.
    return QSize(20 + content.width(), std::max(16, content.height()));
}

void THtRadioButton::AfterSetChecked()
{
    TRadioButton::AfterSetChecked();
    fCaption.MirrorChecked(Checked());
    update();
}

void THtRadioButton::Paint()
{
    PaintButton();
}

void THtRadioButton::DrawRadioStyled(TCanvas& Canvas)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = QRect(0, 0, 16, 16);
    // Assigned, not added: the flags initFrom took from the widget are dropped, so a disabled
    // button carries On or Off alone.
    option.state = Checked() ? QStyle::State_On : QStyle::State_Off;
    if (Enabled()) {
        option.state |= QStyle::State_Enabled;
        if (Pressed())
            option.state |= QStyle::State_Sunken;
        else if (MouseInClient())
            option.state |= QStyle::State_MouseOver;
    }
    QPainter* painter = Canvas.Painter();
    painter->save();
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, painter, this);
    painter->restore();
}

void THtRadioButton::PaintButton()
{
    QPainter* painter = Canvas() ? Canvas()->Painter() : nullptr;
    if (!painter)
        return;
    fCaption.PaintButton(*painter, [this](TCanvas& C) { DrawRadioStyled(C); }, Rect(20, 0, width(), height()),
                         Rect(20, 0, width(), height()), WordWrap(), Checked(), Color());
}

void THtRadioButton::MouseMove(int32_t X, int32_t Y)
{
    TRadioButton::MouseMove(X, Y);
    fCaption.MouseMove(X, Y);
}

void THtRadioButton::MouseEnter()
{
    TRadioButton::MouseEnter();
    // The glyph's hover look is chosen from MouseInClient while painting, so it needs a repaint to
    // appear.
    update();
    ShowHTMLHint();
}

void THtRadioButton::MouseLeave()
{
    TRadioButton::MouseLeave();
    fCaption.MouseLeave();
}
