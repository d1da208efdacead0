// Number texts and rounding with the class library's rules: StrToInt/StrToFloat
// and their conversion errors, the shortest float text, Round half to even.
// Part of the run-time library layer.
#pragma once

#include <QString>
#include <QtGlobal>

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

QString IntToStr(qint64 value);
// Upper-case hex with at least `digits` digits; negative values as 64-bit two's complement.
QString IntToHex(qint64 value, int digits);

// Leading blanks, a sign, then decimal digits or hex after "$" or "0x" ("$1F" is 31).
// Anything else, or a value beyond the type, throws
// EConvertError("'abc' is not a valid integer value").
int StrToInt(const QString& text);
qint64 StrToInt64(const QString& text);
int StrToIntDef(const QString& text, int fallback);
qint64 StrToInt64Def(const QString& text, qint64 fallback);
bool TryStrToInt(const QString& text, int& value);
bool TryStrToInt64(const QString& text, qint64& value);

// Blanks around, a sign, digits with the store's decimal separator, an optional
// exponent ("1.5E3"). No thousands separators. Otherwise
// EConvertError("'1.2.3' is not a valid floating point value").
double StrToFloat(const QString& text);
double StrToFloatDef(const QString& text, double fallback);
bool TryStrToFloat(const QString& text, double& value);

// The shortest text with at most 15 significant digits: 0.1 + 0.2 gives "0.3",
// 1e-5 "1E-5", 1e15 "1E15", 0.0001 "0.0001" (fixed from 1E-4 up to 15 digits
// before the point, scientific outside that).
QString FloatToStr(double value);
// ffGeneral as FloatToStr with `precision` digits and an exponent of at least
// `digits` digits; ffExponent "-d.dddE+ddd"; ffFixed/ffNumber `digits` decimals
// (ffNumber with thousands separators); ffCurrency the store's money form.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// The C locale's "%.15g" as QString::number(value, 'g', 15) writes it, ties at
// the fifteenth digit away from zero: "0.1", "1e+20", "1e-05", "-0", "nan", "-inf".
QString FloatToCStr(double value);

// Nearest integer, a tie going to the even one (2.5 gives 2, 3.5 gives 4).
// EOverflow for NaN, infinities and values beyond 64 bits.
qint64 Round(double value);
// Toward zero.
qint64 Trunc(double value);
// The fraction part, with the sign of the value (-2.75 gives -0.75).
double Frac(double value);
// The integer part as a float (-2.75 gives -2).
double Int(double value);
