/*
 * Maps three kinds of question or notice to the dialog service's MessageDlg, differing in icon and
 * buttons. The calls return once the service has an answer.
 */
#include "Libs/gui/gui_messages.h"

#include "platform/components/modal_result.h"
#include "platform/dialogs/dialog_service.h"

namespace framework {

int32_t ShowInfoMessage(const QString& Text)
{
    return DialogService().MessageDlg(Text, mtInformation, MsgDlgButton(mbOK));
}

int32_t ShowErrorMessage(const QString& Text)
{
    return DialogService().MessageDlg(Text, mtError, MsgDlgButton(mbOK));
}

bool ConfirmMessage(const QString& Text)
{
    // Any answer other than Yes counts as a refusal.
    return DialogService().MessageDlg(Text, mtConfirmation, MsgDlgButton(mbYes) | MsgDlgButton(mbNo)) == mrYes;
}

} // namespace framework
