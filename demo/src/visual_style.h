#pragma once

#include <QString>

class QApplication;

// The program's look: a Qt style sheet kept among its resources, beside a second one
// that no code selects.
inline constexpr char VisualStyleName[] = "Sapphire Kamri";
inline constexpr char VisualStyleFile[] = ":/demo/styles/sapphire_kamri.qss";

// Applies the style sheet in FileName to the application. A file that cannot be read or
// a sheet Qt cannot parse is reported through ShowErrorMessage, and the application keeps
// its default look; false then.
bool ApplyVisualStyle(QApplication& App, const QString& FileName, const QString& StyleName);
