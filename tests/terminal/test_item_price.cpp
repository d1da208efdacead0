// Tests of item prices: the plain computations of levels, sale dates, packages
// and quantity breaks, and TForm1::LookupItemPrice over a fresh store, one row
// of cases per way of pricing.
#include "terminal/sale/item_price.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/clock.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tavro::terminal;

namespace {

const QDate today(2024, 6, 15);

TEST(SalePriceLevel, CashSalesUseLevelOneAndBadLevelsFallBackToOne)
{
    const struct
    {
        const char* name;
        const char* code;
        int level;
        int expected;
    } cases[] = {
        {"no customer", "", 7, 1},
        {"cash sale", "CASH", 7, 1},
        {"customer level 3", "C3", 3, 3},
        {"customer level 10", "C10", 10, 10},
        {"level 0", "C0", 0, 1},
        {"negative level", "CN", -2, 1},
        {"level beyond the fields", "C11", 11, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(salePriceLevel(QString::fromLatin1(c.code), c.level), c.expected);
    }
}

TEST(SalePrice, AppliesOnlyInsideItsDaysAndOnlyWhenLower)
{
    const struct
    {
        const char* name;
        QDate start, end;
        double salePrice;
        double expected;
    } cases[] = {
        {"from yesterday to tomorrow", today.addDays(-1), today.addDays(1), 1.00, 1.00},
        {"first day included", today, today.addDays(3), 1.00, 1.00},
        {"last day included", today.addDays(-3), today, 1.00, 1.00},
        {"ended yesterday", today.addDays(-5), today.addDays(-1), 1.00, 1.50},
        {"starts tomorrow", today.addDays(1), today.addDays(5), 1.00, 1.50},
        {"above the level price", today.addDays(-1), today.addDays(1), 2.00, 1.50},
        {"no dates", QDate(), QDate(), 1.00, 1.50},
        {"no end date", today.addDays(-1), QDate(), 1.00, 1.50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemPricing item;
        item.salePrice = c.salePrice;
        item.saleStart = c.start;
        item.saleEnd = c.end;
        EXPECT_DOUBLE_EQ(applySalePrice(item, 1.50, today), c.expected);
    }
}

TEST(TypedPrice, IsTheNumberTypedOrZero)
{
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {{"2.35", 2.35}, {"7", 7}, {"", 0}, {"abc", 0}, {"1.2.3", 0}, {" 4.50 ", 4.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(typedPrice(QString::fromLatin1(c.text)), c.expected);
    }
}

ItemPricing packages6And12()
{
    ItemPricing item;
    item.priceHow = "P";
    item.levelPrices[0] = 5.00;
    item.quantities[0] = 6;
    item.levelPrices[1] = 9.00;
    item.quantities[1] = 12;
    return item;
}

TEST(PackageLine, CountsUnitsAndPricesPackages)
{
    const struct
    {
        const char* name;
        int pick;
        double packages;
        double quantity, extension, price;
    } cases[] = {
        {"two 12-packs", 2, 2, 24, 18.00, 9.00},
        {"two 6-packs", 1, 2, 12, 10.00, 5.00},
        {"return of one 12-pack", 2, -1, -12, -9.00, 9.00},
        {"closed without a pick", 0, 1, 6, 5.00, 5.00},
        {"pick beyond the levels", 11, 1, 6, 5.00, 5.00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PackageLine line = packageLine(packages6And12(), c.pick, c.packages);
        EXPECT_DOUBLE_EQ(line.quantity, c.quantity);
        EXPECT_DOUBLE_EQ(line.extension, c.extension);
        EXPECT_DOUBLE_EQ(line.price, c.price);
    }
}

TEST(QuantityBreak, TakesTheFirstLimitCoveringTheQuantity)
{
    LevelValues limits{};
    limits[0] = 10;
    limits[1] = 50;
    const struct
    {
        const char* name;
        double quantity;
        std::optional<int> expected;
    } cases[] = {
        {"12 takes break 2", 12, 2},
        {"60 takes none", 60, std::nullopt},
        {"10 is within break 1", 10, 1},
        {"50 is within break 2", 50, 2},
        {"a return of 12 takes break 2 too", -12, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quantityBreak(limits, c.quantity), c.expected);
    }
}

// One way of pricing, through LookupItemPrice on a store holding the item, the
// station, the customers, a multiplier row and a sale with one new line.
struct PriceCase
{
    const char* name;
    QVariantMap item;
    const char* customer = "";
    const char* entPri = "1";
    double quantity = 1;
    std::optional<QString> typed = std::nullopt; // the keypad is shown; "" = cancelled
    double price = 0;
    int level = 1;
    double lineQuantity = 0; // 0: as sold
    double lineExtension = 0;
    const char* message = nullptr;
};

void PrintTo(const PriceCase& c, std::ostream* os)
{
    *os << c.name;
}

QVariantMap fixed(double level1, double level3 = 1.20)
{
    return {{"PRICE_HOW", "F"}, {"PRICE_LVLS1", level1}, {"PRICE_LVLS3", level3}};
}

QVariantMap onSale(QVariantMap item, double salePrice, int fromDays, int toDays)
{
    item.insert("SALE_PRICE", salePrice);
    item.insert("SALE_SDATE", today.addDays(fromDays));
    item.insert("SALE_EDATE", today.addDays(toDays));
    return item;
}

QVariantMap breaks(int multiplierRow = 7)
{
    return {{"PRICE_HOW", "Q"},    {"PRICE_QUAN1", 10},   {"PRICE_QUAN2", 50},
            {"PRICE_LVLS1", 2.00}, {"PRICE_LVLS2", 1.80}, {"PRICE_MUL", multiplierRow}};
}

QVariantMap packages()
{
    return {{"PRICE_HOW", "P"},
            {"PRICE_QUAN1", 6},
            {"PRICE_LVLS1", 5.00},
            {"PRICE_QUAN2", 12},
            {"PRICE_LVLS2", 9.00}};
}

const char* const missingMultiplier
    = "TavroPOS Message: The multiplier for this item was not found.";

const PriceCase priceCases[] = {
    {"CashSaleUsesLevelOne", fixed(1.50), "", "1", 1, {}, 1.50, 1},
    {"CashCodeUsesLevelOne", fixed(1.50), "CASH", "1", 1, {}, 1.50, 1},
    {"CustomerLevelThree", fixed(1.50), "C3", "1", 1, {}, 1.20, 3},
    {"CustomerLevelZeroIsOne", fixed(1.50), "C0", "1", 1, {}, 1.50, 1},
    {"CustomerLevelElevenIsOne", fixed(1.50), "C11", "1", 1, {}, 1.50, 1},
    {"CustomerNoLongerOnFileIsLevelOne", fixed(1.50), "GONE", "1", 1, {}, 1.50, 1},
    {"SalePriceInItsWindow", onSale(fixed(1.50), 1.00, -1, 1), "", "1", 1, {}, 1.00, 1},
    {"SalePriceAboveLevelIgnored", onSale(fixed(1.50), 2.00, -1, 1), "", "1", 1, {}, 1.50, 1},
    {"SalePriceOutsideItsDates", onSale(fixed(1.50), 1.00, -9, -1), "", "1", 1, {}, 1.50, 1},
    {"SalePriceUndercutsCustomerLevel", onSale(fixed(1.50), 1.00, 0, 0), "C3", "1", 1, {}, 1.00, 3},
    {"EntPriZeroAsksForAZeroPrice", fixed(0, 0), "", "0", 1, QString("2.35"), 2.35, 1},
    {"EntPriZeroKeypadCancelled", fixed(0, 0), "", "0", 1, QString(), 0, 1},
    {"EntPriZeroTypedThenSalePrice", onSale(fixed(0, 0), 1.00, -1, 1), "", "0", 1, QString("2.00"),
     1.00, 1},
    {"EntPriZeroPricedItemNotAsked", fixed(1.50), "", "0", 1, {}, 1.50, 1},
    {"OtherEntPriSellsAtZero", fixed(0, 0), "", "1", 1, {}, 0, 1},
    {"PackagePanelClosedTakesFirstPackage", packages(), "", "1", 2, {}, 5.00, 1, 12, 10.00},
    {"PackageIgnoresSalePrice",
     onSale(packages(), 1.00, -1, 1),
     "",
     "1",
     2,
     {},
     5.00,
     1,
     12,
     10.00},
    {"BreakTwelveTakesBreakTwo", breaks(), "", "1", 12, {}, 1.80, 1},
    {"BreakFiveTakesBreakOne", breaks(), "", "1", 5, {}, 2.00, 1},
    {"BreakSixtyTakesNoneAndSellsAtZero", breaks(), "", "1", 60, {}, 0, 1},
    {"BreakScaledByCustomerLevelMultiplier", breaks(), "C3", "1", 12, {}, 1.80 * 0.9, 3},
    {"BreakReturnPricesAsTheSale", breaks(), "", "1", -12, {}, 1.80, 1},
    {"BreakWithSalePrice", onSale(breaks(), 1.00, -1, 1), "", "1", 12, {}, 1.00, 1},
    {"BreakMultiplierMissing", breaks(99), "", "1", 12, {}, 0, 1, 0, 0, missingMultiplier},
    {"UnknownPriceHowSellsAtZero",
     {{"PRICE_HOW", "X"}, {"PRICE_LVLS1", 3.0}},
     "",
     "1",
     1,
     {},
     0,
     1},
    {"EmptyPriceHowSellsAtZero", {{"PRICE_LVLS1", 3.0}}, "", "1", 1, {}, 0, 1},
};

class LookupItemPrice : public ::testing::TestWithParam<PriceCase>
{
protected:
    void SetUp() override
    {
        tavro::rtl::setClockForTesting(QDateTime(today, QTime(10, 0)));
        const PriceCase& c = GetParam();
        fixture.writeIni(QString());
        QVariantMap item = c.item;
        item.insert("CODE", "ITEM");
        fixture.addRow("KRINMAIN", item);
        fixture.addRow("KRCSSTAT", {{"CODE", "01"}, {"ENT_PRI", c.entPri}});
        for (const auto& [code, level] :
             {std::pair{"C3", 3}, std::pair{"C0", 0}, std::pair{"C11", 11}, std::pair{"OTHER", 9}})
            fixture.addRow("KRARMAIN", {{"CODE", code}, {"LEVEL", level}});
        fixture.addRow("KRINMULT", {{"CODE", 7}, {"MULTS1", 1.0}, {"MULTS3", 0.9}, {"MULTS9", 5}});
        fixture.addRow("KRINMULT", {{"CODE", 8}, {"MULTS1", 3.0}, {"MULTS3", 3.0}});
        fixture.addRow("KRCSHEAD", {{"HD_TRAN", 1}});
        fixture.startTerminal();
        ASSERT_TRUE(dm->tbkrinmain->FindKey({"ITEM"}));
        tavro::test::runSale(1, "01", QString::fromLatin1(c.customer), 5);
        // The customer table stands on someone else, and the multiplier table
        // on another row, so a price that reads them unlocated is caught.
        ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"OTHER"}));
        ASSERT_TRUE(dm->tbKRINMULT->FindKey({8}));
        dm->tbkrcsbody->Append();
        dm->tbkrcsbody->FieldByName("BD_QUAN").setAsFloat(c.quantity);
    }
    void TearDown() override
    {
        if (dm && dm->tbkrcsbody->State() == dsInsert)
            dm->tbkrcsbody->Cancel();
        tavro::rtl::resetClock();
    }
    TerminalFixture fixture;
};

TEST_P(LookupItemPrice, PricesTheLine)
{
    const PriceCase& c = GetParam();
    fixture.host().answerAlways("TwMessageOk", mrOk);
    // The package panel is closed without a pick.
    fixture.host().answerAlways("TwTavroPanel", mrCancel);
    if (c.typed) {
        const QString typed = *c.typed;
        fixture.host()
            .expectForm("TwTouchpad",
                        [typed](TForm& f) {
                            tavro::test::setText(f, "eValue", typed);
                            tavro::test::clickButton(f, typed.isEmpty() ? "bPadCancel" : "bOK");
                        })
            .withCaption("Enter the price for this item");
    }
    const double price = Form1->LookupItemPrice();
    fixture.host().verify();

    EXPECT_DOUBLE_EQ(price, c.price);
    EXPECT_EQ(Form1->Context().PriceLevel(), c.level);
    const TtbTable& line = *dm->tbkrcsbody;
    EXPECT_DOUBLE_EQ(line.FieldByName("BD_QUAN").AsFloat(),
                     c.lineQuantity != 0 ? c.lineQuantity : c.quantity);
    EXPECT_DOUBLE_EQ(line.FieldByName("BD_EXT").AsFloat(), c.lineExtension);

    QStringList messages;
    for (const auto& shown : fixture.host().shown()) {
        if (shown.className == "TwMessageOk" || shown.kind == tavro::test::ShownDialog::Message)
            messages << shown.caption + ": " + shown.text;
    }
    EXPECT_EQ(messages, c.message ? QStringList{c.message} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupItemPrice, ::testing::ValuesIn(priceCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
