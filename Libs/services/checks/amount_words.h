#pragma once

#include <QString>

// Amounts of money written out in words, for invoices and payment orders: the whole
// units, the currency word, then the minor units in words and their word. Every word
// but the last minor-unit word is followed by a blank, so an amount without minor units
// ends with a blank ("одна тысяча рублей "). The minor units are those of the amount
// rounded to whole kopecks or cents.
//
// Each raises Exception for NaN, an infinity, or a whole part (after that rounding)
// beyond 2,147,483,647 either side of zero. They share no changing state, so any thread
// may call them.
namespace framework {

QString ValueToTextRUR(double Value);   // roubles and kopecks, in Russian
QString ValueToTextUSD(double Value);   // dollars and cents, in Russian
QString ValueToTextRUREn(double Value); // roubles and kopecks, in English
QString ValueToTextKZT(double Value);   // tenge and tiyn, in Russian

} // namespace framework
