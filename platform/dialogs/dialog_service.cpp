/*
 * Shows Qt's dialogs through one replaceable service object, which callers fetch with
 * DialogService(). A single static pointer holds the service in force, and SetDialogService swaps
 * it. The dialogs run modally; those that ask for a value write it to a reference parameter and
 * return whether the user accepted, while MessageDlg and ShowModal return a modal result.
 */
#include "platform/dialogs/dialog_service.h"

#include "platform/components/modal_result.h"
#include "platform/dialogs/input_combo.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Built on the first call, so a service exists however early one is asked for. The pointer stays
// non-null because SetDialogService turns null into a default service.
std::unique_ptr<TDialogService>& Current()
{
    static std::unique_ptr<TDialogService> service = std::make_unique<TDialogService>();
    return service;
}

} // namespace

bool TDialogService::BrowseDirectory(const QString& Dir, QString& Chosen)
{
    // Qt returns an empty string on cancel, so Chosen loses its earlier value then; InputQuery and
    // InputCombo leave theirs untouched.
    Chosen = QFileDialog::getExistingDirectory(nullptr, QString(), Dir);
    return !Chosen.isEmpty();
}

bool TDialogService::BrowseFile(const QString& Dir, const QString& Caption, const QString& Filter, QString& Chosen)
{
    Chosen = QFileDialog::getOpenFileName(nullptr, Caption, Dir, Filter);
    return !Chosen.isEmpty();
}

bool TDialogService::InputQuery(const QString& Caption, const QString& Prompt, QString& Value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, Caption, Prompt, QLineEdit::Normal, Value, &ok);
    if (ok)
        Value = text;
    return ok;
}

bool TDialogService::InputCombo(const QString& Caption, const QStringList& Values, QString& Value)
{
    TInputComboForm form(Caption, Values, Value);
    if (form.exec() != QDialog::Accepted)
        return false;
    Value = form.Text();
    return true;
}

void TDialogService::ShowMessage(const QString& Message)
{
    QMessageBox::information(nullptr, QString(), Message);
}

// One table serves both ways: set bits of Buttons become Qt buttons, and the clicked Qt button
// becomes a modal result. For mbYes and mbNo the mask is 1 + 2 = 3, so just those two rows add a
// button. A new TMsgDlgBtn value needs a row here, or its bit is ignored.
int32_t TDialogService::MessageDlg(const QString& Text, TMsgDlgType Type, TMsgDlgButtons Buttons)
{
    static const struct
    {
        TMsgDlgBtn Button;
        QMessageBox::StandardButton Standard;
        int32_t Result;
    } buttons[] = {{mbYes, QMessageBox::Yes, mrYes},          {mbNo, QMessageBox::No, mrNo},
                   {mbOK, QMessageBox::Ok, mrOk},             {mbCancel, QMessageBox::Cancel, mrCancel},
                   {mbAbort, QMessageBox::Abort, mrAbort},    {mbRetry, QMessageBox::Retry, mrRetry},
                   {mbIgnore, QMessageBox::Ignore, mrIgnore}};
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    switch (Type) {
    case mtWarning: icon = QMessageBox::Warning; title = QStringLiteral("Warning"); break;
    case mtError: icon = QMessageBox::Critical; title = QStringLiteral("Error"); break;
    case mtInformation: icon = QMessageBox::Information; title = QStringLiteral("Information"); break;
    case mtConfirmation: icon = QMessageBox::Question; title = QStringLiteral("Confirm"); break;
    case mtCustom: title = QApplication::applicationName(); break;
    }
    QMessageBox box(icon, title, Text);
    for (const auto& button : buttons)
        if (Buttons & MsgDlgButton(button.Button))
            box.addButton(button.Standard);
    if (box.buttons().isEmpty())
        box.addButton(QMessageBox::Ok);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // NoButton stands in no row, so without a clicked button the loop below finds nothing and the
    // answer is mrCancel.
    const QMessageBox::StandardButton standard = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    for (const auto& button : buttons)
        if (button.Standard == standard)
            return button.Result;
    return mrCancel;
}

bool TDialogService::SaveTextFile(const QString& FileName, const QStringList& Encodings, QString& Chosen,
                                  int32_t& Encoding)
{
    // The encodings are offered as the dialog's filters: the filter chosen is the encoding.
    QStringList filters;
    for (const QString& encoding : Encodings)
        filters << encoding + QStringLiteral(" (*)");
    QFileDialog dialog(nullptr, QString(), FileName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    Chosen = dialog.selectedFiles().first();
    // The filters keep the order of Encodings: with "ANSI" and "UNICODE", the filter "UNICODE (*)"
    // gives 1. indexOf gives -1 when nothing matches, which becomes 0.
    Encoding = std::max<int32_t>(int32_t(filters.indexOf(dialog.selectedNameFilter())), 0);
    return true;
}

int32_t TDialogService::ShowModal(TForm& Form)
{
    return Form.ShowModal();
}

void TDialogService::Beep()
{
    QApplication::beep();
}

// The reference holds until the next SetDialogService, which destroys the service it replaces.
TDialogService& DialogService()
{
    return *Current();
}

void SetDialogService(std::unique_ptr<TDialogService> Service)
{
    Current() = Service ? std::move(Service) : std::make_unique<TDialogService>();
}
