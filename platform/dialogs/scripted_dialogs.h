#pragma once

#include "platform/dialogs/dialog_service.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A dialog service for tests: each asking dialog takes the next prepared answer (none
// left, or an empty optional, is a cancel) and every call is written to Log as
// "<Dialog>: <arguments joined by '|'>".
class TScriptedDialogs : public TDialogService
{
public:
    QList<std::optional<QString>> Answers;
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
};
