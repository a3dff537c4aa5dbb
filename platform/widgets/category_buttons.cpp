/*
 * Draws captioned groups of buttons and turns mouse input into hot, down, selected and focused
 * buttons. Row positions are not stored: painting, hit testing and GetButtonRect all walk
 * ForEachRow, so they agree on where a row lies. The mouse handlers find a button with
 * GetButtonAt, note it in fHot, fDown, fSelected or fFocused and ask for a repaint, in which
 * ButtonState turns those pointers into the flags DrawButton gets.
 */
#include "platform/widgets/category_buttons.h"

#include "platform/components/application_errors.h"
#include "platform/graphics/canvas.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>

TCategoryButtons::TCategoryButtons(TComponent* AOwner, QWidget* Parent)
    : QWidget(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TCategoryButtons"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(150, 200);
}

TCategoryButtons::~TCategoryButtons()
{
    fComponentState.set(csDestroying);
}

// The control owns the category. Each one is allocated on its own, so the returned pointer stays
// good when the vector grows.
TButtonCategory* TCategoryButtons::AddCategory(const QString& Caption)
{
    fCategories.push_back(std::make_unique<TButtonCategory>(Caption));
    update();
    return fCategories.back().get();
}

void TCategoryButtons::SetButtonHeight(int32_t Value)
{
    // At least 1, so that row tops strictly grow down the control; the early stops in GetButtonAt
    // and paintEvent rely on that.
    fButtonHeight = std::max(Value, 1);
    update();
}

QString TCategoryButtons::FontName() const
{
    return font().family();
}

int32_t TCategoryButtons::FontHeight() const
{
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

void TCategoryButtons::SetSelectedItem(TButtonItem* Value)
{
    fSelected = Value;
    update();
}

template <class F>
void TCategoryButtons::ForEachRow(F&& Visit) const
{
    int32_t top = 0;
    // Must run once per row, since it also moves top on. With a height of 32 and a gap of 2, the
    // first caption takes 0 to 32, the first button 34 to 66 and the second 68 to 100.
    auto next = [&] {
        const TRect R = Rect(0, top, width(), top + fButtonHeight);
        top = R.Bottom + RowGap;
        return R;
    };
    for (const auto& category : fCategories) {
        if (Visit(category.get(), static_cast<TButtonItem*>(nullptr), next()))
            return;
        for (int32_t i = 0; i < category->ItemCount(); ++i)
            if (Visit(category.get(), category->Items(i), next()))
                return;
    }
}

TButtonItem* TCategoryButtons::GetButtonAt(int32_t X, int32_t Y) const
{
    TButtonItem* found = nullptr;
    ForEachRow([&](TButtonCategory*, TButtonItem* Button, const TRect& R) {
        if (Button && PtInRect(R, TPoint{X, Y}))
            found = Button;
        // Rows below the point cannot hold it. With rows 32 high, Y = 33 lies in the gap under the
        // first one: the row at 34 ends the walk and the answer is null.
        return found != nullptr || R.Top > Y;
    });
    return found;
}

TRect TCategoryButtons::GetButtonRect(const TButtonItem* Button) const
{
    TRect found;
    ForEachRow([&](TButtonCategory*, TButtonItem* Item, const TRect& R) {
        if (Item && Item == Button)
            found = R;
        return Item && Item == Button;
    });
    return found;
}

TButtonDrawState TCategoryButtons::ButtonState(const TButtonItem* Button) const
{
    TButtonDrawState state;
    state.set(bdsSelected, Button == fSelected);
    state.set(bdsHot, Button == fHot);
    state.set(bdsFocused, Button == fFocused && hasFocus());
    // fDown is kept while the mouse is dragged off the button, so down is shown only while the
    // same button is also hot.
    state.set(bdsDown, Button == fDown && Button == fHot);
    return state;
}

void TCategoryButtons::DrawButton(const TButtonItem* Button, TCanvas* Canvas, const TRect& R, TButtonDrawState State)
{
    QPainter* painter = Canvas->Painter();
    const QRect box(R.Left, R.Top, R.Width(), R.Height());
    if (State[bdsSelected])
        painter->fillRect(box, palette().color(QPalette::Highlight));
    else if (State[bdsHot])
        painter->fillRect(box, palette().color(QPalette::Midlight));
    painter->setFont(font());
    painter->setPen(palette().color(State[bdsSelected] ? QPalette::HighlightedText : QPalette::ButtonText));
    painter->drawText(box.adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, Button->Caption);
}

// The background, then each category's caption row and its buttons. The caption rows
// are the control's own drawing; each button is DrawButton's.
void TCategoryButtons::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    TCanvas canvas(&painter);
    RunGuarded([&] {
        ForEachRow([&](TButtonCategory* Category, TButtonItem* Button, const TRect& R) {
            if (Button) {
                DrawButton(Button, &canvas, R, ButtonState(Button));
                // Tested after the drawing, so the first row that starts at or below the bottom
                // edge is still drawn, and the walk ends with it.
                return R.Top >= height();
            }
            // DrawButton shares this painter and may leave a transform or clip behind. The caption
            // row is drawn with both cleared, and restore then hands the painter on as it was.
            painter.save();
            painter.resetTransform();
            painter.setClipping(false);
            const QRect box(R.Left, R.Top, R.Width(), R.Height());
            painter.fillRect(box, palette().color(QPalette::Button));
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, Category->Caption);
            painter.restore();
            return R.Top >= height();
        });
    });
}

void TCategoryButtons::mousePressEvent(QMouseEvent* E)
{
    QWidget::mousePressEvent(E);
    if (E->button() != Qt::LeftButton)
        return;
    const QPoint P = E->position().toPoint();
    fDown = GetButtonAt(P.x(), P.y());
    // Hot is set along with down, so the button shows as pressed at once, without waiting for a
    // mouse move. A press on a caption or a gap makes both null.
    fHot = fDown;
    update();
}

// A click is a release over the button that was pressed.
void TCategoryButtons::mouseReleaseEvent(QMouseEvent* E)
{
    if (E->button() != Qt::LeftButton)
        return;
    const QPoint P = E->position().toPoint();
    TButtonItem* under = GetButtonAt(P.x(), P.y());
    if (fDown && under == fDown) {
        fSelected = fDown;
        fFocused = fDown;
    }
    // Dropped wherever the release falls, so a press that ended elsewhere selects nothing and
    // leaves no button down.
    fDown = nullptr;
    update();
}

void TCategoryButtons::mouseMoveEvent(QMouseEvent* E)
{
    const QPoint P = E->position().toPoint();
    TButtonItem* under = GetButtonAt(P.x(), P.y());
    if (under != fHot) {
        fHot = under;
        update();
    }
}

void TCategoryButtons::leaveEvent(QEvent*)
{
    if (fHot) {
        fHot = nullptr;
        update();
    }
}

void TCategoryButtons::focusInEvent(QFocusEvent* E)
{
    QWidget::focusInEvent(E);
    update();
}

void TCategoryButtons::focusOutEvent(QFocusEvent* E)
{
    QWidget::focusOutEvent(E);
    update();
}
