// Date and time texts and arithmetic with the class library's names: the short
// date m/d/yyyy and the long time h:nn:ss AM/PM of an en_US store, FormatDateTime's
// pictures, StrToDate and friends. Part of the run-time library layer.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

using Word = quint16;

// "3/5/2024"; an invalid (null) date gives an empty text.
QString DateToStr(const QDate& date);
// "1:05:09 PM"; an invalid time gives an empty text.
QString TimeToStr(const QTime& time);
// Short date, then the long time unless it is midnight: "3/5/2024 1:05:09 PM".
QString DateTimeToStr(const QDateTime& moment);

// Pictures: d dd ddd dddd ddddd(short date) dddddd, m mm mmm mmmm (minutes right
// after h or hh), yy yyyy, h hh, n nn, s ss, z zzz, t (short time), tt (long
// time), c, am/pm a/p ampm (12-hour clock; am/pm and a/p keep their letter case),
// '/' date and ':' time separator, text in quotes as it stands. Case is ignored.
QString FormatDateTime(const QString& picture, const QDateTime& moment);
QString FormatDateTime(const QString& picture, const QDate& date);
QString FormatDateTime(const QString& picture, const QTime& time);

// Month, day and year in the short date's order, separated by '/', '-' or '.';
// a missing year is this year, a two-digit one falls within 50 years of today.
// EConvertError("'13/1/2024' is not a valid date") otherwise.
QDate StrToDate(const QString& text);
QDate StrToDateDef(const QString& text, const QDate& fallback);
bool TryStrToDate(const QString& text, QDate& date);
// "h:nn[:ss[.zzz]]" with an optional AM/PM; EConvertError("'25:00' is not a valid time").
QTime StrToTime(const QString& text);
bool TryStrToTime(const QString& text, QTime& time);
// A date, optionally followed by a time; EConvertError("'x' is not a valid date and time").
QDateTime StrToDateTime(const QString& text);

void DecodeDate(const QDate& date, Word& year, Word& month, Word& day);
// EConvertError("Invalid argument to date encode") for a day that does not exist.
QDate EncodeDate(Word year, Word month, Word day);
void DecodeTime(const QTime& time, Word& hour, Word& minute, Word& second, Word& msec);
// EConvertError("Invalid argument to time encode") outside the day.
QTime EncodeTime(Word hour, Word minute, Word second, Word msec);

int YearOf(const QDate& date);
int MonthOf(const QDate& date);
int DayOf(const QDate& date);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(const QDate& date);
int HourOf(const QTime& time);
int MinuteOf(const QTime& time);
int SecondOf(const QTime& time);
bool IsLeapYear(Word year);
int DaysInMonth(const QDate& date);
QDate IncDay(const QDate& date, int days = 1);
// The same day `months` later, the month's last day when it has fewer.
QDate IncMonth(const QDate& date, int months = 1);
// Whole days between the two, never negative.
int DaysBetween(const QDate& a, const QDate& b);
