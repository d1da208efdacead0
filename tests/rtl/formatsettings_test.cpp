// Tests of the money conventions: how a locale's monetary description becomes the
// %m form, and that the store's en_US locale is read from the environment.
#include "platform/rtl/formatsettings.h"

#include "platform/rtl/format.h"
#include "rtl_fixtures.h"

#include <clocale>
#include <climits>
#include <cstdlib>

namespace {

struct MoneyLocale
{
    const char* name;
    const char* symbol;
    const char* decimal;
    const char* thousands;
    char csPrecedes;
    char sepBySpace;
    char negSignPosn;
    QString positive; // 1234.5
    QString negative; // -4.5
};

lconv makeLconv(const MoneyLocale& m)
{
    lconv lc{};
    lc.currency_symbol = const_cast<char*>(m.symbol);
    lc.mon_decimal_point = const_cast<char*>(m.decimal);
    lc.mon_thousands_sep = const_cast<char*>(m.thousands);
    lc.mon_grouping = const_cast<char*>("\3\3");
    lc.positive_sign = const_cast<char*>("");
    lc.negative_sign = const_cast<char*>("-");
    lc.frac_digits = 2;
    lc.p_cs_precedes = lc.n_cs_precedes = m.csPrecedes;
    lc.p_sep_by_space = lc.n_sep_by_space = m.sepBySpace;
    lc.p_sign_posn = 1;
    lc.n_sign_posn = m.negSignPosn;
    return lc;
}

class MoneyFormsFromLocale : public EnUsFormat
{
};

TEST_F(MoneyFormsFromLocale, FollowTheLocaleDescription)
{
    const MoneyLocale cases[] = {
        {"en_US", "$", ".", ",", 1, 0, 1, "$1,234.50", "-$4.50"},
        {"parentheses", "$", ".", ",", 1, 0, 0, "$1,234.50", "($4.50)"},
        {"sign_after", "$", ".", ",", 1, 0, 2, "$1,234.50", "$4.50-"},
        {"sign_after_symbol", "$", ".", ",", 1, 0, 4, "$1,234.50", "$-4.50"},
        {"symbol_after_with_space", "\xE2\x82\xAC", ",", ".", 0, 1, 1, "1.234,50 \xE2\x82\xAC",
         "-4,50 \xE2\x82\xAC"},
        {"symbol_before_with_space", "Fr.", ".", "'", 1, 1, 1, "Fr. 1'234.50", "-Fr. 4.50"},
    };
    for (const MoneyLocale& c : cases) {
        SCOPED_TRACE(c.name);
        tavro::rtl::setFormatSettings(tavro::rtl::settingsFromLocaleConv(makeLconv(c)));
        EXPECT_EQ(Format("%m", 1234.5), c.positive);
        EXPECT_EQ(Format("%m", -4.5), c.negative);
    }
}

TEST_F(MoneyFormsFromLocale, LocaleWithoutMoneyDataGivesEnUs)
{
    lconv lc{};
    lc.currency_symbol = const_cast<char*>("");
    lc.mon_decimal_point = const_cast<char*>("");
    lc.mon_thousands_sep = const_cast<char*>("");
    lc.mon_grouping = const_cast<char*>("");
    lc.positive_sign = lc.negative_sign = const_cast<char*>("");
    lc.frac_digits = lc.p_cs_precedes = lc.n_cs_precedes = lc.p_sign_posn = lc.n_sign_posn
        = CHAR_MAX;
    tavro::rtl::setFormatSettings(tavro::rtl::settingsFromLocaleConv(lc));
    EXPECT_EQ(Format("%m %m", 1234.5, -4.5), "$1,234.50 ($4.50)");
}

TEST_F(MoneyFormsFromLocale, EmptyNegativeSignStillMarksNegatives)
{
    MoneyLocale m{"no_sign", "$", ".", ",", 1, 0, 1, "", ""};
    lconv lc = makeLconv(m);
    lc.negative_sign = const_cast<char*>("");
    tavro::rtl::setFormatSettings(tavro::rtl::settingsFromLocaleConv(lc));
    EXPECT_EQ(Format("%m", -4.5), "-$4.50");
}

// The store's own locale, as ctest pins it (LC_MONETARY=en_US.UTF-8).
class StoreLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* all = std::getenv("LC_ALL"))
            m_savedAll = all;
        unsetenv("LC_ALL");
        if (!std::setlocale(LC_MONETARY, "en_US.UTF-8"))
            GTEST_SKIP()
                << "the en_US.UTF-8 locale is not installed (scripts/install-deps generates it)";
        setenv("LC_MONETARY", "en_US.UTF-8", 1);
        tavro::rtl::reloadFormatSettings();
    }
    void TearDown() override
    {
        if (!m_savedAll.isEmpty())
            setenv("LC_ALL", m_savedAll.constData(), 1);
        tavro::rtl::reloadFormatSettings();
    }
    QByteArray m_savedAll;
};

TEST_F(StoreLocale, EnUsMoneyAndThousands)
{
    EXPECT_EQ(Format("%m", 1234.5), "$1,234.50");
    EXPECT_EQ(Format("%m", -4.5), "($4.50)");
    EXPECT_EQ(Format("%11.2n", 1234567.0), "1,234,567.00");
    EXPECT_EQ(tavro::rtl::formatSettings().shortDateFormat, "m/d/yyyy");
}

} // namespace
