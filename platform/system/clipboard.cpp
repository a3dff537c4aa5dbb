/*
 * Both functions reach Qt's clipboard only behind a cast that yields null when there is no
 * application or just a plain QCoreApplication.
 */
#include "platform/system/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

QString ClipboardText()
{
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                                          : nullptr;
    return clipboard ? clipboard->text() : QString();
}

void SetClipboardText(const QString& text)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}
