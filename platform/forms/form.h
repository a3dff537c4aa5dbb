#pragma once

#include "platform/components/modal_result.h"
#include "platform/controls/win_control.h"

#include <QDialog>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

// The form's question before it closes: a handler that sets CanClose to false keeps it
// open.
using TCloseQueryEvent = std::function<void(TObjectBase* Sender, bool& CanClose)>;

// The kit's form, a QDialog: a window with a caption whose controls are placed on it
// (TWinControl::SetParent). Run modally (ShowModal) it stays open until its ModalResult
// is set to anything but mrNone and the close query (OnCloseQuery) agrees; a refused
// close leaves ModalResult at mrNone. A button with a modal result sets it (TButton),
// Escape and the window's close box set mrCancel. Width and Height are the outer size;
// SetClientSize gives the size of the area inside the frame instead.
//
// Programs run forms through the dialog service (TDialogService::ShowModal), so that
// tests can answer them without a modal loop.
//
// The form is its own widget and its own control: Widget() is the form.
class TForm : public QDialog, public TWinControl
{
public:
    enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

    explicit TForm(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& Value) { setWindowTitle(Value); }

    int32_t ModalResult() const { return fModalResult; }
    // While the form runs modally, a result other than mrNone asks CloseQuery and closes
    // the form when it agrees; otherwise the result is only kept.
    void SetModalResult(int32_t Value);
    // Shows the form and waits until it closes; its ModalResult.
    int32_t ShowModal();
    // Whether the form may close now: OnCloseQuery's answer, true without a handler.
    virtual bool CloseQuery();
    TCloseQueryEvent OnCloseQuery;

    // The control that has the focus when the form shows.
    TWinControl* ActiveControl() const { return fActiveControl; }
    void SetActiveControl(TWinControl* Value);
    // bsDialog: a fixed frame without minimise and maximise boxes.
    TFormBorderStyle BorderStyle() const { return fBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    // Centres the form on Other's window, or on the screen without one.
    void CenterOn(const QWidget* Other);
    // The size of the area inside the window's frame, which the controls are laid out
    // in. It stays as given when the window system frames the form (Width and Height
    // then grow by the frame); a later outer size (SetBounds, SetWidth, SetHeight) of a
    // different value takes its place.
    void SetClientSize(int32_t AWidth, int32_t AHeight);

    // Caption and BorderStyle besides the base's.
    QStringList KitProperties() const override;

protected:
    bool OuterBounds() const override { return true; }
    void SetKitProperty(const QString& PropName, const QString& Text) override;
    // Every way of closing the dialog (accept, reject, Escape, the close box) ends here:
    // it becomes a modal result, which the close query may refuse.
    void done(int Result) override;
    void showEvent(QShowEvent* Event) override;

private:
    // Closes with Result when the close query agrees, else keeps the form open with
    // ModalResult back at mrNone.
    void CloseWith(int32_t Result);

    int32_t fModalResult = mrNone;
    bool fInModal = false;
    bool fFramed = false;
    // The client size last given (SetClientSize); invalid when none was.
    QSize fClientSize;
    TFormBorderStyle fBorderStyle = bsSizeable;
    TComponentRef<TWinControl> fActiveControl;
};
