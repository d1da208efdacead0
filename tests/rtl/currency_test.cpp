// Tests of Currency: exact sums, rounding of products, quotients and conversions,
// overflow, and its texts.
#include "platform/rtl/currency.h"

#include "platform/rtl/exceptions.h"
#include "rtl_fixtures.h"

namespace {

class CurrencyValues : public EnUsFormat
{
};

TEST_F(CurrencyValues, FromDoubleRoundsTheDecimalTextHalfToEven)
{
    const struct
    {
        double value;
        qint64 raw;
    } cases[] = {
        {0.1, 1000},    {1.00005, 10000}, {1.00015, 10002}, {-1.00005, -10000},
        {2.675, 26750}, {0.00004, 0},     {0.00006, 1},     {123456789.1234, 1234567891234LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Currency(c.value).raw(), c.raw);
    }
    EXPECT_THROW(Currency(1e20), EOverflow);
}

TEST_F(CurrencyValues, Arithmetic)
{
    EXPECT_EQ(Currency(0.1) + Currency(0.2), Currency(0.3));
    EXPECT_EQ((Currency(5) - Currency(7.25)).raw(), -22500);
    EXPECT_EQ((Currency(1.5) * Currency(2.25)).raw(), 33750);
    // 0.0001 * 0.5 and 0.0003 * 0.5: ties go to the even ten-thousandth.
    EXPECT_EQ((Currency::fromRaw(1) * Currency(0.5)).raw(), 0);
    EXPECT_EQ((Currency::fromRaw(3) * Currency(0.5)).raw(), 2);
    EXPECT_EQ((Currency(10) / Currency(3)).raw(), 33333);
    EXPECT_EQ((Currency(2) / Currency(3)).raw(), 6667);
    EXPECT_EQ((Currency(19.99) * 3).raw(), 599700);
    EXPECT_LT(Currency(1), Currency(1.5));
    EXPECT_EQ(Currency(4.5).toDouble(), 4.5);
}

TEST_F(CurrencyValues, OverflowThrowsInsteadOfWrapping)
{
    EXPECT_THROW(Currency::max() + Currency::fromRaw(1), EOverflow);
    EXPECT_THROW(Currency::min() - Currency::fromRaw(1), EOverflow);
    EXPECT_THROW(-Currency::min(), EOverflow);
    EXPECT_THROW(Currency::max() * Currency(2), EOverflow);
    EXPECT_THROW(Currency(1) / Currency(0), EOverflow);
    EXPECT_THROW((void)Currency(std::numeric_limits<qint64>::max()), EOverflow);
}

TEST_F(CurrencyValues, Texts)
{
    EXPECT_EQ(CurrToStr(Currency(4.5)), "4.5");
    EXPECT_EQ(CurrToStr(Currency::fromRaw(-1)), "-0.0001");
    EXPECT_EQ(CurrToStr(Currency(-12)), "-12");
    EXPECT_EQ(CurrToStr(Currency::max()), "922337203685477.5807");
    EXPECT_EQ(StrToCurr("922337203685477.5807"), Currency::max());
    EXPECT_EQ(StrToCurr(" 1.00005 ").raw(), 10000);
    EXPECT_EQ(StrToCurrDef("abc", Currency(3)), Currency(3));
    EXPECT_THROW(StrToCurr("922337203685478"), EConvertError);
    try {
        StrToCurr("1.2.3");
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'1.2.3' is not a valid floating point value");
    }
}

} // namespace
