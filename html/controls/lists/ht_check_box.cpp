#include "html/controls/lists/ht_check_box.h"

#include "html/markup/graphics/check_frame.h"
#include "platform/graphics/canvas.h"

#include <QPainter>
#include <algorithm>

THtCheckBox::THtCheckBox(TComponent* AOwner, QWidget* Parent) : TCheckBox(AOwner, Parent)
{
    SetClassName(QStringLiteral("THtCheckBox"));
}

THtCheckBox::~THtCheckBox() = default;

void THtCheckBox::SetTransparent(bool Value)
{
    fCaption.Transparent = Value;
}

void THtCheckBox::PrepareDoc()
{
    fCaption.PrepareDoc(WordWrap(), State() == cbChecked, Color());
}

QSize THtCheckBox::minimumSizeHint() const
{
    // Measuring builds and lays out the caption's document, which draws nothing.
    auto* self = const_cast<THtCheckBox*>(this);
    const QSize content = self->fCaption.ContentSize(WordWrap(), State() == cbChecked, Color());
    // The glyph and the caption right of it, in the place the paint gives it.
    return QSize(21 + content.width() + 1, std::max(16, 3 + content.height() + 1));
}

void THtCheckBox::Mirror()
{
    fCaption.MirrorChecked(State() == cbChecked);
    update();
}

void THtCheckBox::Toggle()
{
    TCheckBox::Toggle();
    Mirror();
}

// A state set by the program is shown as well as one set by a click.
void THtCheckBox::AfterSetState()
{
    TCheckBox::AfterSetState();
    Mirror();
}

void THtCheckBox::Paint()
{
    PaintButton();
}

void THtCheckBox::PaintButton()
{
    QPainter* painter = Canvas() ? Canvas()->Painter() : nullptr;
    if (!painter)
        return;
    const auto glyph = [this](TCanvas& C) {
        DrawCheckFrame(&C, Rect(0, 0, 16, 16), State() == cbChecked, !Enabled(), MouseInClient(), Pressed());
    };
    fCaption.PaintButton(*painter, glyph, Rect(21, 3, width() - 1, height() - 1), Rect(20, 0, width(), height()),
                         WordWrap(), State() == cbChecked, Color());
}

void THtCheckBox::MouseMove(int32_t X, int32_t Y)
{
    TCheckBox::MouseMove(X, Y);
    fCaption.MouseMove(X, Y);
}

void THtCheckBox::MouseEnter()
{
    TCheckBox::MouseEnter();
    ShowHTMLHint();
}

void THtCheckBox::MouseLeave()
{
    TCheckBox::MouseLeave();
    fCaption.MouseLeave();
}
