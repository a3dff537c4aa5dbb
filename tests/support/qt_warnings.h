#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The warnings and errors Qt writes (a view handed an editor it does not know, a
// connection to a missing slot, ...) while the object lives, kept instead of printed, so
// that a test can fail on them. Objects nest: the innermost one keeps the messages.
class TQtWarnings
{
public:
    TQtWarnings() : fOuter(Active()), fPrevious(qInstallMessageHandler(&Keep)) { Active() = this; }
    ~TQtWarnings()
    {
        Active() = fOuter;
        qInstallMessageHandler(fPrevious);
    }
    TQtWarnings(const TQtWarnings&) = delete;
    TQtWarnings& operator=(const TQtWarnings&) = delete;

    QStringList Texts;

private:
    static TQtWarnings*& Active()
    {
        static TQtWarnings* active = nullptr;
        return active;
    }
    static void Keep(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
    {
        TQtWarnings* active = Active();
        if (active && Type != QtDebugMsg && Type != QtInfoMsg)
            active->Texts << Message;
        else if (active && active->fPrevious)
            active->fPrevious(Type, Context, Message);
    }

    TQtWarnings* fOuter;
    QtMessageHandler fPrevious;
};
