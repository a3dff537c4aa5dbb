#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TForm;

// The kind of a message box: its icon and title.
enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The buttons of a message box, as a set (bits by the values below). Each answers with
// its modal result (modal_result.h): mbOK mrOk, mbYes mrYes, and so on.
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };
using TMsgDlgButtons = uint32_t;
constexpr TMsgDlgButtons MsgDlgButton(TMsgDlgBtn Button)
{
    return 1u << Button;
}

// The dialogs a program asks the user through: choosing a directory or a file, a line of
// input, a choice from a drop-down list, messages and message boxes, saving a text file
// with an encoding, running a form modally, and the beep. The default service shows Qt's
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
    // A message box of the type with the buttons, at its default place; the modal result
    // of the button chosen (mrCancel when the box is closed otherwise).
    virtual int32_t MessageDlg(const QString& Text, TMsgDlgType Type, TMsgDlgButtons Buttons);
    // The save dialog for a text file: FileName is the proposed name and Chosen the
    // answer; Encodings are offered as the file's encoding ("ANSI", "UNICODE"), Encoding
    // is the index of the one chosen.
    virtual bool SaveTextFile(const QString& FileName, const QStringList& Encodings, QString& Chosen,
                              int32_t& Encoding);
    // Runs Form modally (TForm::ShowModal); its modal result.
    virtual int32_t ShowModal(TForm& Form);
    virtual void Beep();
};

// The service in force.
TDialogService& DialogService();
// Replaces it; null puts Qt's dialogs back.
void SetDialogService(std::unique_ptr<TDialogService> Service);
