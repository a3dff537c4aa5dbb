#include "platform/dialogs/dialog_service.h"

#include "platform/dialogs/input_combo.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

std::unique_ptr<TDialogService>& Current()
{
    static std::unique_ptr<TDialogService> service = std::make_unique<TDialogService>();
    return service;
}

} // namespace

bool TDialogService::BrowseDirectory(const QString& Dir, QString& Chosen)
{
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

TDialogService& DialogService()
{
    return *Current();
}

void SetDialogService(std::unique_ptr<TDialogService> Service)
{
    Current() = Service ? std::move(Service) : std::make_unique<TDialogService>();
}
