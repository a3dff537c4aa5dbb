#include "demo/src/visual_style.h"

#include "demo/src/message_seam.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

namespace {

// Qt reports a sheet it cannot parse only as a warning, when it first styles a widget;
// the warnings of that moment are collected here.
QStringList* gStyleWarnings = nullptr;
QtMessageHandler gPreviousHandler = nullptr;

void CollectStyleWarnings(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (gStyleWarnings && Message.contains(u"stylesheet", Qt::CaseInsensitive))
        gStyleWarnings->append(Message);
    else if (gPreviousHandler)
        gPreviousHandler(Type, Context, Message);
}

} // namespace

bool ApplyVisualStyle(QApplication& App, const QString& FileName, const QString& StyleName)
{
    const auto fail = [&](const QString& Reason) {
        App.setStyleSheet(QString());
        ShowErrorMessage(QStringLiteral("The visual style \"%1\" cannot be applied: %2").arg(StyleName, Reason));
        return false;
    };
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QString sheet = QString::fromUtf8(file.readAll());
    if (sheet.trimmed().isEmpty())
        return fail(QStringLiteral("the style is empty"));

    QStringList warnings;
    gStyleWarnings = &warnings;
    gPreviousHandler = qInstallMessageHandler(CollectStyleWarnings);
    App.setStyleSheet(sheet);
    {
        // Styling one widget makes Qt parse the sheet now.
        QPushButton probe;
        probe.ensurePolished();
    }
    qInstallMessageHandler(gPreviousHandler);
    gStyleWarnings = nullptr;
    gPreviousHandler = nullptr;
    if (!warnings.isEmpty())
        return fail(warnings.join(u' '));
    return true;
}
