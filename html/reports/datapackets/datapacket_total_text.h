#pragma once

#include <QString>

// Reading and writing the numbers of totals and cross-tabs.

// A decimal number written with "." or ","; false for anything else.
bool ReadTotalNumber(const QString& Text, double& Value);
// Value written with the number pattern and read back, so that sums of rounded values
// add what the table shows.
double RoundedTo(const QString& Pattern, double Value);
// A sum of times of day as "h:nn:ss"; from 24 hours on the hours keep counting
// ("30:00:00"), so that a day's worth of time is never lost.
QString TotalTimeText(long double Days);
