#pragma once

#include <QString>
#include <functional>

// How the program shows an error to the user: a modal message box by default; tests
// install a recorder instead, so that none of them waits on a dialog.
using TShowMessage = std::function<void(const QString& Text)>;

// Installs Show (an empty one restores the message box); returns the one before.
TShowMessage SetShowErrorMessage(TShowMessage Show);
void ShowErrorMessage(const QString& Text);
