// Reading the store's monetary conventions from the C library's locale data.
// Part of the run-time library layer.
#include "platform/rtl/formatsettings.h"

#include <QByteArray>

#include <clocale>
#include <climits>
#include <optional>

namespace tavro::rtl {

namespace {

std::optional<FormatSettings>& cached()
{
    static std::optional<FormatSettings> settings;
    return settings;
}

FormatSettings readLocale()
{
    // Only the monetary category is taken from the environment: numbers keep
    // their own separators from these settings, never from the C library.
    const char* name = std::setlocale(LC_MONETARY, "");
    const lconv* lc = std::localeconv();
    FormatSettings s = lc ? settingsFromLocaleConv(*lc) : FormatSettings{};
    // A US store shows negative money in parentheses, "($4.50)", as its receipts
    // and reports were written for; the C library's en_US puts a minus sign instead.
    if (name && QByteArray(name).startsWith("en_US"))
        s.negativeMoney = FormatSettings{}.negativeMoney;
    return s;
}

bool specified(char c)
{
    return c != CHAR_MAX;
}

} // namespace

FormatSettings settingsFromLocaleConv(const lconv& lc)
{
    FormatSettings s;
    const QString decimal = QString::fromUtf8(lc.mon_decimal_point ? lc.mon_decimal_point : "");
    const QString symbol = QString::fromUtf8(lc.currency_symbol ? lc.currency_symbol : "");
    // The C/POSIX locale defines no money format at all; a store then gets en_US.
    if (decimal.isEmpty() && symbol.isEmpty())
        return s;

    s.currencyString = symbol;
    s.decimalSeparator = decimal.isEmpty() ? QStringLiteral(".") : decimal;
    s.thousandSeparator = QString::fromUtf8(lc.mon_thousands_sep ? lc.mon_thousands_sep : "");
    s.grouping.clear();
    if (lc.mon_grouping) {
        for (const char* g = lc.mon_grouping; *g; ++g) {
            if (*g == CHAR_MAX || *g <= 0) {
                if (*g == CHAR_MAX)
                    s.grouping.push_back(0); // no further grouping
                break;
            }
            s.grouping.push_back(*g);
        }
    }
    if (s.thousandSeparator.isEmpty())
        s.grouping.clear();
    if (specified(lc.frac_digits) && lc.frac_digits >= 0 && lc.frac_digits <= 4)
        s.currencyDecimals = lc.frac_digits;

    auto form = [](char precedes, char space, char posn, const char* sign, MoneyForm fallback) {
        MoneyForm f = fallback;
        if (specified(precedes))
            f.symbolPrecedes = precedes != 0;
        if (specified(space) && space >= 0 && space <= 2)
            f.separatedBySpace = space;
        if (specified(posn) && posn >= 0 && posn <= 4)
            f.signPosition = static_cast<SignPosition>(posn);
        f.sign = QString::fromUtf8(sign ? sign : "");
        return f;
    };
    s.positiveMoney = form(lc.p_cs_precedes, lc.p_sep_by_space, lc.p_sign_posn, lc.positive_sign,
                           s.positiveMoney);
    s.negativeMoney = form(lc.n_cs_precedes, lc.n_sep_by_space, lc.n_sign_posn, lc.negative_sign,
                           s.negativeMoney);
    // A negative amount must never lose its sign on a receipt.
    if (s.negativeMoney.sign.isEmpty() && s.negativeMoney.signPosition != SignPosition::Parentheses)
        s.negativeMoney.sign = QStringLiteral("-");
    return s;
}

const FormatSettings& formatSettings()
{
    auto& c = cached();
    if (!c)
        c = readLocale();
    return *c;
}

void reloadFormatSettings()
{
    cached() = readLocale();
}

void setFormatSettings(const FormatSettings& settings)
{
    cached() = settings;
}

} // namespace tavro::rtl
