/*
 * Runs a QDialog as a kit form whose closing passes one gate: CloseWith asks CloseQuery, then
 * either ends the dialog or puts the modal result back to mrNone. SetModalResult gets there while
 * ShowModal is running, and Qt's own ways of closing get there through done. The remaining methods
 * set frame style, place and size, and showEvent settles the client size and the focus once the
 * window is shown.
 */
#include "platform/forms/form.h"

#include "platform/components/application_errors.h"
#include "platform/components/published_properties.h"
#include "platform/runtime/text_compare.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

TForm::TForm(TComponent* AOwner, QWidget* Parent) : QDialog(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TForm"));
}

TForm::~TForm() = default;

void TForm::SetModalResult(int32_t Value)
{
    fModalResult = Value;
    if (Value != mrNone && fInModal)
        CloseWith(Value);
}

void TForm::CloseWith(int32_t Result)
{
    // Starting from false keeps the form open if RunGuarded returns without an answer from
    // CloseQuery.
    bool canClose = false;
    RunGuarded([&] { canClose = CloseQuery(); });
    if (!canClose) {
        fModalResult = mrNone;
        return;
    }
    // The base version is named on purpose: the form's own done() calls CloseWith, so a plain call
    // would recurse without end.
    QDialog::done(Result);
}

int32_t TForm::ShowModal()
{
    // A result left from an earlier run is cleared before the loop starts. fInModal has to be set
    // before exec(), since a button clicked inside it relies on the flag to close the form.
    fModalResult = mrNone;
    fInModal = true;
    exec();
    fInModal = false;
    return fModalResult;
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::SetActiveControl(TWinControl* Value)
{
    // The control is remembered as well as focused, because showEvent gives it the focus again
    // when the form appears.
    fActiveControl = Value;
    if (Value && Value->Widget())
        Value->Widget()->setFocus();
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    fBorderStyle = Value;
    Qt::WindowFlags flags = windowFlags();
    const bool dialog = Value == bsDialog || Value == bsSingle || Value == bsToolWindow;
    flags.setFlag(Qt::WindowMinMaxButtonsHint, !dialog);
    flags.setFlag(Qt::MSWindowsFixedSizeDialogHint, dialog);
    flags.setFlag(Qt::FramelessWindowHint, Value == bsNone);
    // Qt hides a visible window when its flags change, so a form whose style is set while it shows
    // must be shown again.
    setWindowFlags(flags);
}

void TForm::CenterOn(const QWidget* Other)
{
    const QWidget* window = Other ? Other->window() : nullptr;
    QRect area;
    // Centring the form on itself or on one of its own controls would change nothing, so the
    // primary screen is used in that case too.
    if (window && window != this)
        area = window->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    // Half the spare room goes before the form: in an area starting at 100 and 800 wide, a form
    // 300 wide is placed at 350. A form larger than the area sticks out on both sides.
    SetBounds(area.left() + (area.width() - Width()) / 2, area.top() + (area.height() - Height()) / 2, Width(),
              Height());
}

void TForm::SetClientSize(int32_t AWidth, int32_t AHeight)
{
    // The size is remembered because showEvent compares against it to tell a client size from an
    // outer one.
    fClientSize = QSize(std::max(AWidth, 0), std::max(AHeight, 0));
    resize(fClientSize);
}

QStringList TForm::KitProperties() const
{
    return TWinControl::KitProperties() << QStringLiteral("Caption") << QStringLiteral("BorderStyle");
}

void TForm::SetKitProperty(const QString& PropName, const QString& Text)
{
    // The style names below stand in the order of TFormBorderStyle, as the number found is cast to
    // it; a new style needs the same place in both. The clamp keeps that number within the enum.
    if (SameText(PropName, u"Caption"))
        SetCaption(Text);
    else if (SameText(PropName, u"BorderStyle"))
        SetBorderStyle(TFormBorderStyle(std::clamp(
            PropertyIdent(Text, {QStringLiteral("bsNone"), QStringLiteral("bsSingle"), QStringLiteral("bsSizeable"),
                                 QStringLiteral("bsDialog"), QStringLiteral("bsToolWindow"),
                                 QStringLiteral("bsSizeToolWin")}),
            0, int32_t(bsSizeToolWin))));
    else
        TWinControl::SetKitProperty(PropName, Text);
}

void TForm::done(int Result)
{
    // QDialog's own codes: Rejected (0) is a cancel, Accepted (1) is mrOk already.
    fModalResult = Result == QDialog::Rejected ? mrCancel : Result;
    // The result is stored before the query, so a handler can read how the form is being closed; a
    // refusal resets it. Escape, for instance, arrives as 0 and is seen as mrCancel.
    CloseWith(fModalResult);
}

void TForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Before the window system framed the form an outer size was taken without a frame;
    // once the frame is known the client area gives way to it. A side that still has the
    // client size given keeps it.
    if (!fFramed && !Event->spontaneous()) {
        // The correction is made once; repeating it on a later show would shrink the form by its
        // frame each time.
        fFramed = true;
        const QRect frame = frameGeometry();
        const QRect client = geometry();
        // If 400 by 300 was set as outer size and the frame measures 416 by 339, the client area
        // shrinks to 384 by 261.
        const int32_t dw = frame.width() - client.width(), dh = frame.height() - client.height();
        // Each side is judged by itself. Without a client size given, fClientSize holds -1 for
        // both sides, which no real width or height equals.
        const int32_t w = client.width() == fClientSize.width() ? client.width() : std::max(client.width() - dw, 0);
        const int32_t h =
            client.height() == fClientSize.height() ? client.height() : std::max(client.height() - dh, 0);
        if (w != client.width() || h != client.height())
            resize(w, h);
    }
    if (TWinControl* active = fActiveControl)
        if (QWidget* widget = active->Widget())
            widget->setFocus();
}
