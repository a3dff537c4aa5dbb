#pragma once

#include "platform/components/modal_result.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A dialog service for tests: each asking dialog takes the next prepared answer (none
// left, or an empty optional, is a cancel) and every call is written to Log as
// "<Dialog>: <arguments joined by '|'>". Message boxes and forms take the next of
// Results (none left: mrCancel); with RunForms a form runs its real modal loop instead,
// which a test ends by clicking (a timer with QTest). The save dialog answers its
// encoding from SaveEncoding. Beeps are logged as "Beep".
class TScriptedDialogs : public TDialogService
{
public:
    QList<std::optional<QString>> Answers;
    QList<int32_t> Results;
    int32_t SaveEncoding = 0;
    bool RunForms = false;
    QStringList Log;

    bool BrowseDirectory(const QString& Dir, QString& Chosen) override
    {
        Log << QStringLiteral("BrowseDirectory: ") + Dir;
        return Answer(Chosen);
    }
    bool BrowseFile(const QString& Dir, const QString& Caption, const QString& Filter, QString& Chosen) override
    {
        Log << QStringLiteral("BrowseFile: ") + QStringList{Dir, Caption, Filter}.join(u'|');
        return Answer(Chosen);
    }
    bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value) override
    {
        Log << QStringLiteral("InputQuery: ") + QStringList{Caption, Prompt, Value}.join(u'|');
        return Answer(Value);
    }
    bool InputCombo(const QString& Caption, const QStringList& Values, QString& Value) override
    {
        Log << QStringLiteral("InputCombo: ") + QStringList{Caption, Values.join(u','), Value}.join(u'|');
        return Answer(Value);
    }
    void ShowMessage(const QString& Message) override { Log << QStringLiteral("ShowMessage: ") + Message; }
    // Logged as "Information: text", "Error: text", "Confirmation: text", "Warning: text"
    // or "Message: text".
    int32_t MessageDlg(const QString& Text, TMsgDlgType Type, TMsgDlgButtons Buttons) override
    {
        static const char* const kinds[] = {"Warning", "Error", "Information", "Confirmation", "Message"};
        Log << QString::fromLatin1(kinds[Type <= mtCustom ? Type : mtCustom]) + QStringLiteral(": ") + Text;
        return NextResult();
    }
    bool SaveTextFile(const QString& FileName, const QStringList& Encodings, QString& Chosen,
                      int32_t& Encoding) override
    {
        Log << QStringLiteral("SaveTextFile: ") + QStringList{FileName, Encodings.join(u',')}.join(u'|');
        if (!Answer(Chosen))
            return false;
        Encoding = SaveEncoding;
        return true;
    }
    int32_t ShowModal(TForm& Form) override
    {
        Log << QStringLiteral("ShowModal: ") + Form.Caption();
        return RunForms ? TDialogService::ShowModal(Form) : NextResult();
    }
    void Beep() override { Log << QStringLiteral("Beep"); }

private:
    bool Answer(QString& Value)
    {
        if (Answers.isEmpty())
            return false;
        const std::optional<QString> answer = Answers.takeFirst();
        if (!answer)
            return false;
        Value = *answer;
        return true;
    }
    int32_t NextResult() { return Results.isEmpty() ? mrCancel : Results.takeFirst(); }
};
