/*
 * Returns zero as the date whatever the text and format.
 */
#include "Libs/services/date_routines.h"
TDateTime StrtoDateFmt(const QString& s, const QString& format) { (void)s; (void)format; return 0; }
