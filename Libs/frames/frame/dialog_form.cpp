/*
 * Runs a GUI frame as a modal dialog with OK and Cancel buttons. CreateDialogFrame makes the frame
 * through the view, gives it a form of its own and renders it there; RunDialog then shows that
 * form and reports whether OK closed it. A record passed in is edited as a copy and written back
 * only on OK. The form's size is kept in the settings per frame class, read on creation and stored
 * after each completed run.
 */
#include "Libs/frames/frame/dialog_form.h"

#include "Libs/frames/frame/gui_frame.h"
#include "Libs/model/frame_classes.h"
#include "Libs/model/views.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/server/settings_holder.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/components/modal_result.h"
#include "platform/controls/frame.h"
#include "platform/controls/panel.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/button.h"
#include "platform/runtime/conversions.h"

#include <QResizeEvent>

namespace framework {

namespace {

// Room for a button of 25 with 8 above and 8 below.
constexpr int32_t BottomHeight = 41;
const QString FormKey = QStringLiteral("FORM");

} // namespace

TDialogForm::TDialogForm(TComponent* AOwner, QWidget* Parent) : TForm(AOwner, Parent)
{
    SetName(QStringLiteral("DialogForm"));
    BottomPanel = new TPanel(this);
    BottomPanel->SetName(QStringLiteral("BottomPanel"));
    BottomPanel->SetParent(this);
    OKButton = new TButton(this);
    OKButton->SetName(QStringLiteral("OKButton"));
    OKButton->SetParent(BottomPanel);
    OKButton->SetCaption(QStringLiteral("OK"));
    // The modal result is what RunDialog gets back from ShowModal; a result other than mrOk counts
    // as cancelled.
    OKButton->SetModalResult(mrOk);
    CancelButton = new TButton(this);
    CancelButton->SetName(QStringLiteral("CancelButton"));
    CancelButton->SetParent(BottomPanel);
    CancelButton->SetCaption(QStringLiteral("Отмена"));
    CancelButton->SetModalResult(mrCancel);
    SetClientSize(ClientWidth, ClientHeight);
    // Called directly, since Qt holds back the resize event of a hidden widget until it is shown.
    AlignControls();
}

void TDialogForm::LoadSize()
{
    const SettingsHolder& settings = CheckedAppServer(AppServer).Settings;
    // The current size is passed as the default, so a frame class with nothing stored keeps the
    // size from the constructor.
    const int32_t w = GetSettingInt(settings, FrameClassName, FormKey, Width(), QStringLiteral("WIDTH"));
    const int32_t h = GetSettingInt(settings, FrameClassName, FormKey, Height(), QStringLiteral("HEIGHT"));
    // Only the size is stored; the position stays as it is.
    SetBounds(Left(), Top(), w, h);
}

void TDialogForm::SaveSize()
{
    SettingsHolder& settings = CheckedAppServer(AppServer).Settings;
    SetSetting(settings, FrameClassName, FormKey, IntToStr(Width()), QStringLiteral("WIDTH"));
    SetSetting(settings, FrameClassName, FormKey, IntToStr(Height()), QStringLiteral("HEIGHT"));
}

void TDialogForm::resizeEvent(QResizeEvent* Event)
{
    TForm::resizeEvent(Event);
    AlignControls();
}

void TDialogForm::AlignControls()
{
    const int32_t w = width();
    const int32_t h = height();
    BottomPanel->SetBounds(0, h - BottomHeight, w, BottomHeight);
    // Buttons are placed from the right edge: at a width of 400 Cancel covers 300 to 390 and OK
    // 200 to 290, which leaves gaps of 10.
    CancelButton->SetBounds(w - 100, 8, 90, 25);
    OKButton->SetBounds(w - 200, 8, 90, 25);
    // Frames owned by the form share the area above the panel. The max keeps the height from going
    // negative when the form is lower than the panel.
    for (int32_t i = 0; i < ComponentCount(); ++i)
        if (auto* frame = dynamic_cast<TFrame*>(Components(i)))
            frame->SetBounds(0, 0, w, std::max(0, h - BottomHeight));
}

TGUIFrame* TGUIFrame::CreateDialogFrame(TXView* View, const QString& FrameClassName, const QString& Code)
{
    if (!View)
        throw Exception(QStringLiteral("A dialog frame needs a view"));
    std::unique_ptr<TGUIFrame> frame;
    {
        TXFrame* made = View->CreateXFrame(FrameClassName, nullptr, nullptr);
        frame.reset(dynamic_cast<TGUIFrame*>(made));
        // After a failed cast the unique_ptr is empty and frees nothing, so the frame that was
        // made has to be deleted by hand.
        if (!frame) {
            delete made;
            throw Exception(QStringLiteral("Класс формы %1 не является GUI-фреймом").arg(FrameClassName));
        }
    }
    // A dialog is nobody's top-level frame: it lives as long as whoever asked for it.
    View->Frames.Remove(frame.get());
    auto form = std::make_unique<TDialogForm>();
    // Has to be set before LoadSize, which looks the size up under this name.
    form->FrameClassName = FrameClassName;
    form->LoadSize();
    if (!Code.isEmpty()) {
        // DialogRecords owns the record; DetailData only points into it, so the entry must stay
        // there while the frame uses it.
        frame->DialogRecords.push_back(TXMLNode::CreateDoc(Code));
        frame->DetailData = frame->DialogRecords.back().get();
    }
    // Taken before the move, after which form is empty.
    TDialogForm* dialog = form.get();
    frame->DialogForm = std::move(form);
    TAccessRights all;
    all.Include(acView).Include(acAdd).Include(acEdit).Include(acDelete);
    frame->Render(dialog, all);
    dialog->resize(dialog->size());
    // The caller becomes the owner of the frame, and the frame owns its form through DialogForm.
    return frame.release();
}

bool TGUIFrame::RunDialog(const std::optional<QString>& Caption, TXMLNode* Record)
{
    TFrame* host = FrameComponent;
    auto* form = host ? dynamic_cast<TForm*>(host->Owner()) : nullptr;
    if (!form)
        throw Exception(QStringLiteral("Фрейм %1 не является диалогом").arg(Name()));
    if (Caption)
        form->SetCaption(*Caption);
    TGUIFrame* main = nullptr;
    // The record goes in as a copy made from its XML text, so edits don't touch the caller's node
    // while the dialog is open. It is handed to the frame called MAIN, or to this one if there is
    // none.
    if (Record) {
        main = dynamic_cast<TGUIFrame*>(FindFrame(QStringLiteral("MAIN")));
        if (!main)
            main = this;
        DialogRecords.push_back(TXMLNode::CreateDoc(Record->Code()));
        main->DetailData = DialogRecords.back().get();
        main->Reload(QString());
    }
    const bool ok = DialogService().ShowModal(*form) == mrOk;
    // OnClose comes before the copy back, so whatever it changes in DetailData still reaches
    // Record. After a cancel, or without a record, neither step runs.
    if (ok && Record) {
        OnClose();
        if (main->DetailData)
            Record->Assign(*main->DetailData);
    }
    // The size is stored after OK and cancel alike, but only for a TDialogForm, as other forms
    // have no SaveSize of this kind.
    if (auto* dialog = dynamic_cast<TDialogForm*>(form))
        dialog->SaveSize();
    return ok;
}

} // namespace framework
