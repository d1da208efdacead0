// The store's number, money and date conventions that Format, FloatToStr and the
// date texts use. Part of the run-time library layer; read once from the locale.
#pragma once

#include <QString>
#include <vector>

struct lconv;

namespace tavro::rtl {

// Where a sign goes relative to the amount and the currency symbol, as the C
// library describes it (n_sign_posn / p_sign_posn).
enum class SignPosition {
    Parentheses = 0,  // ($4.50)
    BeforeAll = 1,    // -$4.50
    AfterAll = 2,     // $4.50-
    BeforeSymbol = 3, // -$4.50 (sign right before the symbol)
    AfterSymbol = 4,  // $-4.50
};

struct MoneyForm
{
    bool symbolPrecedes = true;
    int separatedBySpace = 0; // 0, 1 or 2 as in the C library
    SignPosition signPosition = SignPosition::BeforeAll;
    QString sign; // the sign text for this form ("-" or "")
};

struct FormatSettings
{
    QString currencyString = QStringLiteral("$");
    int currencyDecimals = 2;
    QString decimalSeparator = QStringLiteral(".");
    QString thousandSeparator = QStringLiteral(",");
    std::vector<int> grouping{3}; // group sizes from the right; the last repeats
    MoneyForm positiveMoney{true, 0, SignPosition::BeforeAll, QString()};
    MoneyForm negativeMoney{true, 0, SignPosition::Parentheses, QString()};

    // Date and time texts of an en_US store.
    QString shortDateFormat = QStringLiteral("m/d/yyyy");
    QString longTimeFormat = QStringLiteral("h:nn:ss AMPM");
    QString shortTimeFormat = QStringLiteral("h:nn AMPM");
    QString dateSeparator = QStringLiteral("/");
    QString timeSeparator = QStringLiteral(":");
    QString timeAMString = QStringLiteral("AM");
    QString timePMString = QStringLiteral("PM");
};

// The settings in use. The first call reads LC_MONETARY (setlocale(LC_MONETARY, ""))
// and keeps the result; a locale without monetary data gives the en_US defaults.
const FormatSettings& formatSettings();

// Reads the locale again (after the environment changed, e.g. in a test).
void reloadFormatSettings();

// Replaces the settings in use until the next reload.
void setFormatSettings(const FormatSettings& settings);

// The settings a C-library monetary description gives; fields the locale leaves
// unspecified keep the en_US defaults.
FormatSettings settingsFromLocaleConv(const lconv& lc);

} // namespace tavro::rtl
