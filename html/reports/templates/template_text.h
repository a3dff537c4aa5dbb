#pragma once

#include <QString>
#include <QStringView>

class TFastString;

// The text without its leading and trailing blanks and control characters (units up to
// U+0020); tag names and the trim function cut the same set.
QString TrimTemplateText(QStringView text);

// Appends text with "&", the double quote and "<" written as entities; ">" stays, as
// the values printed by escaped tags have always been written.
void AddEscapedTemplateValue(TFastString& FS, QStringView text);
