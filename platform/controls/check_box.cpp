/*
 * Turns Qt's events into the control's own virtual methods: a click reaches Toggle through
 * nextCheckState, a paint reaches Paint, and mouse events reach MouseMove, MouseEnter and
 * MouseLeave, each run through RunGuarded. The checked state is kept in the QCheckBox itself, and
 * State and SetState translate it. fCanvas links paintEvent to Paint and is set just for that
 * call.
 */
#include "platform/controls/check_box.h"

#include "platform/controls/application_errors.h"
#include "platform/graphics/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

TCheckBox::TCheckBox(TComponent* AOwner, QWidget* Parent) : QCheckBox(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TCheckBox"));
    // Without tracking, Qt sends move events only while a button is held, and MouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    resize(97, 17);
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::SetCaption(const QString& Value)
{
    setText(Value);
    update();
}

void TCheckBox::SetWordWrap(bool Value)
{
    fWordWrap = Value;
    update();
}

void TCheckBox::SetColor(TColor Value)
{
    fColor = Value;
    update();
}

QString TCheckBox::FontName() const
{
    return font().family();
}

int32_t TCheckBox::FontHeight() const
{
    // A font sized in points has a pixelSize() of -1, so QFontInfo supplies the pixel size of the
    // font in use.
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

TCheckBoxState TCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState Value)
{
    if (Value == cbGrayed)
        setTristate(true);
    setCheckState(Value == cbChecked ? Qt::Checked : Value == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    AfterSetState();
}

void TCheckBox::Toggle()
{
    // Calls setCheckState directly rather than SetState, so a click does not run AfterSetState. A
    // grayed box becomes checked.
    setCheckState(State() == cbChecked ? Qt::Unchecked : Qt::Checked);
}

void TCheckBox::Paint()
{
    QPainter* painter = fCanvas ? fCanvas->Painter() : nullptr;
    if (!painter)
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_CheckBox, &option, painter, this);
}

void TCheckBox::nextCheckState()
{
    RunGuarded([&] { Toggle(); });
}

// The whole control answers the mouse, not only the glyph and the text Qt would lay out.
bool TCheckBox::hitButton(const QPoint& Pos) const
{
    return rect().contains(Pos);
}

void TCheckBox::paintEvent(QPaintEvent*)
{
    if (fCanvas)
        return; // never a paint inside a paint
    QPainter painter(this);
    TCanvas canvas(&painter);
    fCanvas = &canvas;
    RunGuarded([&] { Paint(); });
    // The canvas is a local of this method, so the pointer must not outlive it; null also lets the
    // next paint through.
    fCanvas = nullptr;
}

void TCheckBox::mouseMoveEvent(QMouseEvent* E)
{
    QCheckBox::mouseMoveEvent(E);
    const QPoint P = E->position().toPoint();
    RunGuarded([&] { MouseMove(P.x(), P.y()); });
}

void TCheckBox::enterEvent(QEnterEvent* E)
{
    QCheckBox::enterEvent(E);
    // Set before MouseEnter runs, so that an override already reads MouseInClient() as true.
    fMouseInClient = true;
    RunGuarded([&] { MouseEnter(); });
}

void TCheckBox::leaveEvent(QEvent* E)
{
    QCheckBox::leaveEvent(E);
    fMouseInClient = false;
    RunGuarded([&] { MouseLeave(); });
}
