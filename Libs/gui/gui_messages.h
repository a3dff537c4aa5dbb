#pragma once

#include <QString>
#include <cstdint>

namespace framework {

// The framework's three message boxes, shown through the dialog service at its default
// place. The first two show an OK button and return the modal result; ConfirmMessage
// asks with Yes and No and is true for Yes.
int32_t ShowInfoMessage(const QString& Text);
int32_t ShowErrorMessage(const QString& Text);
bool ConfirmMessage(const QString& Text);

} // namespace framework
