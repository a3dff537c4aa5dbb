#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// The dialogs a program asks the user through: choosing a directory or a file, a line of
// input, a choice from a drop-down list, and a message. The default service shows Qt's
// dialogs; tests install a scripted one (scripted_dialogs.h), so that no test waits on a
// modal dialog. Each asking call gives false when the user cancels.
class TDialogService
{
public:
    virtual ~TDialogService() = default;
    virtual bool BrowseDirectory(const QString& Dir, QString& Chosen);
    // Filter is a file filter as Qt's file dialog reads it ("Text (*.txt)").
    virtual bool BrowseFile(const QString& Dir, const QString& Caption, const QString& Filter, QString& Chosen);
    virtual bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value);
    // The combo box lists Values; Value is its starting text and the answer.
    virtual bool InputCombo(const QString& Caption, const QStringList& Values, QString& Value);
    virtual void ShowMessage(const QString& Message);
};

// The service in force.
TDialogService& DialogService();
// Replaces it; null puts Qt's dialogs back.
void SetDialogService(std::unique_ptr<TDialogService> Service);
