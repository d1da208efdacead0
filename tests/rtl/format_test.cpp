// Tests of Format and FormatFloat: the class library's specifier rules, rounding
// on the decimal text, money and thousands in en_US, and bad formats.
#include "platform/rtl/format.h"

#include "platform/rtl/exceptions.h"
#include "rtl_fixtures.h"

#include <limits>
#include <vector>

namespace {

struct FormatCase
{
    const char* name;
    QString format;
    std::vector<FormatArg> args;
    QString expected;
};

class FormatSpecifiers : public EnUsFormat
{
};

TEST_F(FormatSpecifiers, GiveTheClassLibraryTexts)
{
    const std::vector<FormatCase> cases = {
        {"s_plain", "%s", {"abc"}, "abc"},
        {"s_width_right_aligns", "%5s|", {"ab"}, "   ab|"},
        {"s_minus_left_aligns", "%-5s|", {"ab"}, "ab   |"},
        {"s_width_never_truncates", "%2s", {"abcdef"}, "abcdef"},
        {"s_precision_cuts", "%.3s", {"abcdef"}, "abc"},
        {"s_qchar", "%1s", {QChar('C')}, "C"},
        {"d_plain", "%d", {42}, "42"},
        {"d_negative_in_width", "%5d", {-42}, "  -42"},
        {"d_precision_pads_zeros", "%.3d", {7}, "007"},
        {"d_precision_keeps_sign", "%.3d", {-7}, "-007"},
        {"d_leading_zero_is_only_width", "%02d", {5}, " 5"},
        {"d_five_zeros_for_zero", "%5.5d", {0}, "00000"},
        {"d_int64", "%d", {qint64(9000000000LL)}, "9000000000"},
        {"d_int64_min", "%d", {std::numeric_limits<qint64>::min()}, "-9223372036854775808"},
        {"d_export_name", "ToFAME%4.4d%2.2d%2.2d.%3.3d", {2024, 3, 5, 7}, "ToFAME20240305.007"},
        {"u_negative_32bit", "%u", {-1}, "4294967295"},
        {"x_upper_hex", "%x", {255}, "FF"},
        {"x_precision", "%.4x", {255}, "00FF"},
        {"f_default_two_decimals", "%f", {1.5}, "1.50"},
        {"f_width", "%11.2f", {1234.5}, "    1234.50"},
        {"f_no_decimals_rounds_half_away", "%7.0f", {12.5}, "     13"},
        {"f_half_away_exact_tie", "%.2f", {0.125}, "0.13"},
        {"f_half_away_negative", "%.2f", {-0.125}, "-0.13"},
        {"f_decimal_text_1005", "%.2f", {1.005}, "1.01"},
        {"f_decimal_text_2675", "%.2f", {2.675}, "2.68"},
        {"f_binary_noise_hidden", "%.2f", {0.1 + 0.2}, "0.30"},
        {"f_no_negative_zero", "%.2f", {-0.001}, "0.00"},
        {"f_left", "%-7.0f|", {42.0}, "42     |"},
        {"f_integer_argument", "%.2f", {3}, "3.00"},
        {"f_currency_argument", "%.2f", {Currency::fromRaw(1250)}, "0.13"},
        {"f_large", "%.2f", {123456789012.34}, "123456789012.34"},
        {"f_narrow_width_no_cut", "%3.2f", {-1234.5}, "-1234.50"},
        {"star_width_and_precision", "%*.*f", {7, 3, 1.23456}, "  1.235"},
        {"star_negative_width_left", "%*d|", {-4, 7}, "7   |"},
        {"percent", "100%%", {}, "100%"},
        {"index_reorders", "%1:s %0:s", {"a", "b"}, "b a"},
        {"upper_case_type", "%D", {12}, "12"},
        {"n_thousands", "%11.2n", {1234567.891}, "1,234,567.89"},
        {"n_below_thousand", "%n", {999.5}, "999.50"},
        {"n_negative", "%.2n", {-1234.5}, "-1,234.50"},
        {"n_no_decimals_width", "%3.0n", {5}, "  5"},
        {"n_no_decimals_grouped", "%3.0n", {12345}, "12,345"},
        {"m_plain", "%m", {1234.5}, "$1,234.50"},
        {"m_width", "%11.2m", {4.5}, "      $4.50"},
        {"m_zero", "%11.2m", {0}, "      $0.00"},
        {"m_negative", "%m", {-4.5}, "($4.50)"},
        {"m_rounds_half_away", "%m", {0.125}, "$0.13"},
        {"m_big_currency", "%m", {Currency::fromRaw(12345678901234LL)}, "$1,234,567,890.12"},
        {"m_currency_max", "%m", {Currency::max()}, "$922,337,203,685,477.58"},
        {"m_receipt_line", "%-20s %11.2m", {"ITEM1", 12.5}, "ITEM1                     $12.50"},
        {"e_default", "%e", {1234.5}, "1.23450000000000E+003"},
        {"e_precision", "%.3e", {-0.000123456}, "-1.23E-004"},
        {"g_shortest", "%g", {0.1 + 0.2}, "0.3"},
        {"report_ledger_key", "%10s%5s%1s", {"4000", "10", "C"}, "      4000   10C"},
        {"report_line",
         "%2s %-15s %11.2n",
         {"CS", "Cash", 1234.5},
         "CS Cash               1,234.50"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatList(c.format, c.args), c.expected);
    }
}

TEST_F(FormatSpecifiers, VariadicFormatTakesMixedArguments)
{
    EXPECT_EQ(Format("Trans %-7.0f %s", 1234.0, QStringLiteral("3/5/2024")),
              "Trans 1234    3/5/2024");
    EXPECT_EQ(Format("%s=%d", "a", qint64(5)), "a=5");
    EXPECT_EQ(Format("no arguments"), "no arguments");
}

struct BadFormat
{
    const char* name;
    QString format;
    std::vector<FormatArg> args;
    QString message;
};

TEST_F(FormatSpecifiers, BadFormatsThrowConvertErrors)
{
    const QString incompatible = "Format '%1' invalid or incompatible with argument";
    const std::vector<BadFormat> cases = {
        {"d_with_double", "%d", {1.5}, incompatible.arg("%d")},
        {"d_with_string", "%d", {"12"}, incompatible.arg("%d")},
        {"s_with_number", "%s", {5}, incompatible.arg("%s")},
        {"f_with_string", "%f", {"1.5"}, incompatible.arg("%f")},
        {"unknown_type", "%q", {1}, incompatible.arg("%q")},
        {"percent_at_end", "abc%", {}, incompatible.arg("abc%")},
        {"no_type", "%5", {1}, incompatible.arg("%5")},
        {"star_not_integer", "%*d", {"x", 1}, incompatible.arg("%*d")},
        {"missing_argument", "%d %d", {1}, "No argument for format '%d %d'"},
        {"index_beyond_arguments", "%3:s", {"a"}, "No argument for format '%3:s'"},
    };
    for (const BadFormat& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            FormatList(c.format, c.args);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

struct PictureCase
{
    const char* name;
    QString picture;
    double value;
    QString expected;
};

TEST_F(FormatSpecifiers, FormatFloatPictures)
{
    const std::vector<PictureCase> cases = {
        {"fixed_half_away", "0.00", 1.005, "1.01"},
        {"thousands", "#,##0.00", 1234567.891, "1,234,567.89"},
        {"optional_decimals", "0.###", 1.5, "1.5"},
        {"no_leading_zero", "#.##", 0.5, ".5"},
        {"leading_zeros", "000", 7, "007"},
        {"negative_section", "$#,##0.00;($#,##0.00)", -4.5, "($4.50)"},
        {"minus_without_section", "$0.00", -4.5, "-$4.50"},
        {"zero_section", "0.00;;'zero'", 0, "zero"},
        {"rounds_to_zero_no_minus", "0.00", -0.001, "0.00"},
        {"scientific", "0.00E+00", 1234.5, "1.23E+03"},
        {"scientific_negative_exponent", "0.0E-0", 0.00015, "1.5E-4"},
        {"literal_suffix", "0 'kg'", 2.5, "3 kg"},
        {"empty_picture_is_shortest", "", 0.1 + 0.2, "0.3"},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFloat(c.picture, c.value), c.expected);
    }
    EXPECT_EQ(FormatCurr("#,##0.0000", Currency::max()), "922,337,203,685,477.5807");
}

} // namespace
