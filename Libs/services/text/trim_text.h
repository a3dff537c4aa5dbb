#pragma once

#include <QString>
#include <QStringView>

namespace framework {

// The text without the blanks and control characters (codes up to 32) at both ends: the
// framework's one trim, for script sources, paths, schema entries and checked values.
QString TrimText(const QString& s);
QStringView TrimText(QStringView s);

} // namespace framework
