// The sale screen's shared services that need no dialog: text centring, number
// formatting, rounding to cents, transaction-type texts and the first line of a
// file. The core and every form use these one implementations; TForm1's methods
// of the same names forward here. Terminal layer (the sale's core).
#pragma once

#include <QString>

QString CenterText(const QString& S, int Width);
QString FormatDecimals(double Value, int Decimals);
double Round2(double Value);
QString TransTypeText(const QString& TypeCode);
// Throws EInOutError on a missing or empty file.
QString ReadFirstLine(const QString& FileName);
