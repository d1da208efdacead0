// The shared services that need no dialog. Terminal layer (the sale's core).
#include "terminal/sale/shared_services.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/textfile.h"

#include <cmath>

QString CenterText(const QString& S, int Width)
{
    const int length = Length(S);
    if (Width < length)
        return S;
    const int padded = Width / 2 - length / 2 + length;
    return S.rightJustified(padded, QLatin1Char(' '));
}

QString FormatDecimals(double Value, int Decimals)
{
    return Trim(Format(QStringLiteral("%*.*f"), 7, Decimals, Value));
}

double Round2(double Value)
{
    // Away from a half cent the product rounds as the decimal text does, and a
    // whole number of cents over 100 is the double nearest that text (a zero
    // without its sign, as the text reads); near the half only the exact text
    // decides. An item's totals round several times.
    const double cents = Value * 100;
    const double whole = std::floor(cents);
    double r = std::fabs(Value) < 1e9 && std::fabs(cents - whole - 0.5) > 1e-4
                   ? ((cents - whole < 0.5 ? whole : whole + 1) + 0.0) / 100
                   : StrToFloat(Format(QStringLiteral("%.2f"), Value));
    // The half-cent step is for amounts stored just below the half. The
    // formatter already rounds a negative half away from zero, so a negative
    // amount keeps the formatted rounding instead of being pushed back up.
    if (Value >= 0 && (Value - r) * 10000 > 49.999999)
        r += 0.01;
    return r;
}

QString TransTypeText(const QString& TypeCode)
{
    struct Entry
    {
        const char* code;
        const char* text;
    };
    static constexpr Entry table[] = {
        {"I", "Invoice"}, {"O", "Open   "}, {"D", "Deleted"}, {"R", "Return "}, {"V", "VOID"},
        {"S", "Order  "}, {"C", "Closed "}, {"P", "Pd. Out"}, {"A", "Payment"},
    };
    for (const Entry& entry : table) {
        if (TypeCode == QLatin1String(entry.code))
            return QString::fromLatin1(entry.text);
    }
    return {};
}

QString ReadFirstLine(const QString& FileName)
{
    const QStringList lines = tavro::rtl::loadLines(FileName);
    if (lines.isEmpty())
        throw EInOutError(QStringLiteral("Read beyond end of file \"%1\"").arg(FileName));
    return Trim(lines.first());
}
