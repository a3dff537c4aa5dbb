#pragma once

#include <QString>

// The clipboard's text, through Qt's clipboard of the running application; without an
// application the clipboard is empty and setting it does nothing.
QString ClipboardText();
void SetClipboardText(const QString& text);
