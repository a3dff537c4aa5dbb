#include "platform/controls/radio_button.h"

#include "platform/controls/application_errors.h"
#include "platform/graphics/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

TRadioButton::TRadioButton(TComponent* AOwner, QWidget* Parent) : QRadioButton(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TRadioButton"));
    setMouseTracking(true);
    resize(113, 17);
    // Qt unchecks the sibling that was checked without going through that sibling's own
    // calls, so every change is taken from the signal.
    connect(this, &QAbstractButton::toggled, this, [this] { RunGuarded([&] { AfterSetChecked(); }); });
}

TRadioButton::~TRadioButton() = default;

void TRadioButton::SetCaption(const QString& Value)
{
    setText(Value);
    update();
}

void TRadioButton::SetWordWrap(bool Value)
{
    fWordWrap = Value;
    update();
}

void TRadioButton::SetColor(TColor Value)
{
    fColor = Value;
    update();
}

QString TRadioButton::FontName() const
{
    return font().family();
}

int32_t TRadioButton::FontHeight() const
{
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

void TRadioButton::Paint()
{
    QPainter* painter = fCanvas ? fCanvas->Painter() : nullptr;
    if (!painter)
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_RadioButton, &option, painter, this);
}

// The whole control answers the mouse, not only the glyph and the text Qt would lay out.
bool TRadioButton::hitButton(const QPoint& Pos) const
{
    return rect().contains(Pos);
}

void TRadioButton::paintEvent(QPaintEvent*)
{
    if (fCanvas)
        return; // never a paint inside a paint
    QPainter painter(this);
    TCanvas canvas(&painter);
    fCanvas = &canvas;
    RunGuarded([&] { Paint(); });
    fCanvas = nullptr;
}

void TRadioButton::mouseMoveEvent(QMouseEvent* E)
{
    QRadioButton::mouseMoveEvent(E);
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseMove(P.x(), P.y()); });
}

void TRadioButton::enterEvent(QEnterEvent* E)
{
    QRadioButton::enterEvent(E);
    fMouseInClient = true;
    RunGuarded([&] { MouseEnter(); });
}

void TRadioButton::leaveEvent(QEvent* E)
{
    QRadioButton::leaveEvent(E);
    fMouseInClient = false;
    RunGuarded([&] { MouseLeave(); });
}
