/*
 * Puts the kit's control interface on a Qt check box or radio button. Qt events enter through the
 * overridden handlers, and the mouse ones let Qt's button act first; they leave as the virtual
 * Paint, MouseMove, MouseEnter and MouseLeave, called under RunGuarded. For a paint, paintEvent
 * lends fCanvas to Paint, which does nothing without it. Caption, font and the down state stay
 * with the Qt button, while colour, word wrap and the mouse flag are kept here.
 */
#include "platform/widgets/caption_button.h"

#include "platform/components/application_errors.h"
#include "platform/components/published_properties.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color_names.h"
#include "platform/runtime/text_compare.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>

template <class QtButton>
TCaptionButton<QtButton>::TCaptionButton(TComponent* AOwner, QWidget* Parent, const QString& ClassName,
                                         QStyle::ControlElement Glyph, int32_t Width, int32_t Height)
    : QtButton(Parent), TWinControl(this, AOwner, false), fGlyph(Glyph)
{
    SetClassName(ClassName);
    // Tracking makes moves arrive with no button held, so MouseMove also runs on plain hovering.
    // The this-> is needed because the Qt base depends on the template parameter, and unqualified
    // names are not looked up in it.
    this->setMouseTracking(true);
    this->resize(Width, Height);
}

template <class QtButton>
TCaptionButton<QtButton>::~TCaptionButton() = default;

template <class QtButton>
void TCaptionButton<QtButton>::SetCaption(const QString& Value)
{
    this->setText(Value);
    this->update();
}

template <class QtButton>
void TCaptionButton<QtButton>::SetWordWrap(bool Value)
{
    fWordWrap = Value;
    this->update();
}

template <class QtButton>
void TCaptionButton<QtButton>::SetColor(TColor Value)
{
    fColor = Value;
    this->update();
}

template <class QtButton>
QString TCaptionButton<QtButton>::FontName() const
{
    return this->font().family();
}

// A font set in points reports a pixelSize of -1; QFontInfo then gives the pixel size of the font
// in use, for example 12 for 9 points at 96 dpi.
template <class QtButton>
int32_t TCaptionButton<QtButton>::FontHeight() const
{
    const QFont& font = this->font();
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

template <class QtButton>
void TCaptionButton<QtButton>::Paint()
{
    QPainter* painter = fCanvas ? fCanvas->Painter() : nullptr;
    if (!painter)
        return;
    QStyleOptionButton option;
    this->initStyleOption(&option);
    this->style()->drawControl(fGlyph, &option, painter, this);
}

// The whole control answers the mouse, not only the glyph and the text Qt would lay out.
template <class QtButton>
bool TCaptionButton<QtButton>::hitButton(const QPoint& Pos) const
{
    return this->rect().contains(Pos);
}

template <class QtButton>
void TCaptionButton<QtButton>::paintEvent(QPaintEvent*)
{
    if (fCanvas)
        return; // never a paint inside a paint
    QPainter painter(this);
    TCanvas canvas(&painter);
    fCanvas = &canvas;
    RunGuarded([&] { Paint(); });
    // The canvas is a local, so the pointer is cleared before it goes; left set, it would also
    // turn away every later paint.
    fCanvas = nullptr;
}

template <class QtButton>
void TCaptionButton<QtButton>::mouseMoveEvent(QMouseEvent* E)
{
    QtButton::mouseMoveEvent(E);
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseMove(P.x(), P.y()); });
}

template <class QtButton>
void TCaptionButton<QtButton>::enterEvent(QEnterEvent* E)
{
    QtButton::enterEvent(E);
    // Set before the call, so an override of MouseEnter already reads MouseInClient as true.
    fMouseInClient = true;
    RunGuarded([&] { MouseEnter(); });
}

template <class QtButton>
void TCaptionButton<QtButton>::leaveEvent(QEvent* E)
{
    QtButton::leaveEvent(E);
    fMouseInClient = false;
    RunGuarded([&] { MouseLeave(); });
}

template <class QtButton>
QStringList TCaptionButton<QtButton>::KitProperties() const
{
    return TWinControl::KitProperties() << QStringLiteral("Caption") << QStringLiteral("WordWrap");
}

template <class QtButton>
void TCaptionButton<QtButton>::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Caption"))
        SetCaption(Text);
    else if (SameText(PropName, u"WordWrap"))
        SetWordWrap(PropertyBoolean(Text));
    else if (SameText(PropName, u"Color"))
        SetColor(StringToColor(Text.trimmed()));
    else
        TWinControl::SetKitProperty(PropName, Text);
}

// The member bodies are defined in this file and the header declares these two extern, so a
// further Qt button type needs its own line here.
template class TCaptionButton<QCheckBox>;
template class TCaptionButton<QRadioButton>;
