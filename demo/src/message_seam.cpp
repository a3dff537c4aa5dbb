/*
 * Holds one replaceable error handler for the whole program; while it is empty, an error opens a
 * modal box that blocks the caller until dismissed.
 */
#include "demo/src/message_seam.h"

#include <QMessageBox>

namespace {

TShowMessage& Current()
{
    static TShowMessage show;
    return show;
}

} // namespace

TShowMessage SetShowErrorMessage(TShowMessage Show)
{
    return std::exchange(Current(), std::move(Show));
}

void ShowErrorMessage(const QString& Text)
{
    if (Current())
        Current()(Text);
    else
        QMessageBox::critical(nullptr, QStringLiteral("Error"), Text);
}
