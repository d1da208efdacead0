// Tests of the rows an item is sold from: an item row that another view of this
// terminal, or another terminal process, changed while the operator answered a
// prompt of the item is read again, so the line takes the price and cost as they
// are stored when the line is made.
#include "platform/db/db_errors.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/support/worker_process.h"
#include "tests/terminal/sale_fixture.h"

#include <string>

namespace {

using saletest::SaleTest;

constexpr char workerVariable[] = "TAVRO_ITEM_ROW_WORKER";

// The new price and cost of the item TV, written through a table of its own.
void reprice()
{
    TtbTable other;
    other.setTableName("KRINMAIN");
    other.setIndexFieldNames("CODE");
    other.Open();
    if (!other.FindKey({"TV"}))
        throw EDatabaseError(QStringLiteral("TV is not on file"));
    other.Edit();
    other.FieldByName("PRICE_LVLS1").setAsFloat(250);
    other.FieldByName("AVG_COST").setAsFloat(120);
    other.Post();
}

// "reprice": another terminal changes the item and ends.
[[maybe_unused]] const bool workerDone
    = tavro::test::runAsGuardedWorkerWhenAsked(workerVariable, [](const std::string&) {
          reprice();
          return 0;
      });

class SaleItemRows : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        fixture.addRow("KRINMAIN", {{"CODE", "TV"},
                                    {"DESC", "Television"},
                                    {"TYPE", "S"},
                                    {"PRICE_LVLS1", 300.0},
                                    {"AVG_COST", 140.0},
                                    {"PRICE_HOW", "F"}});
        fixture.addRow("KRINSTOR", {{"CODE", "TV"}, {"NUM", "     "}});
        fixture.addRow("KRINSERL", {{"CODE", "TV"}, {"NUMBER", "A1"}, {"STORE", "     "}});
    }
};

// The other writer: another view of this terminal, or another terminal process.
class SaleItemRowsTest : public SaleItemRows, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SaleItemRowsTest, AnItemChangedDuringItsPromptSellsAsStoredNow)
{
    start();
    const bool otherProcess = GetParam();
    fixture.host().expectForm(QStringLiteral("TwSerial"), [otherProcess](TForm& f) {
        if (otherProcess) {
            ASSERT_TRUE(tavro::test::runWorkers(workerVariable, {"reprice"}, 20000));
        } else {
            reprice();
        }
        tavro::test::setText(f, QStringLiteral("eSerial"), QStringLiteral("A1"));
        tavro::test::clickButton(f, QStringLiteral("bYes"));
    });
    Form1->AddItem("TV", "1", "", "Y", "Y", 0);
    fixture.host().verify();
    const QVariantMap sold = line(1000, 5);
    ASSERT_FALSE(sold.isEmpty()) << messages().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(sold["BD_PRICE"].toDouble(), 250);
    EXPECT_DOUBLE_EQ(sold["BD_ORG_PRICE"].toDouble(), 250);
    EXPECT_DOUBLE_EQ(sold["BD_EXT"].toDouble(), 250);
    EXPECT_DOUBLE_EQ(sold["BD_COST"].toDouble(), 120);
    EXPECT_DOUBLE_EQ(header(1000)["HD_COST"].toDouble(), 120);
    EXPECT_DOUBLE_EQ(item("TV")["SALES3"].toDouble(), 250);
}

INSTANTIATE_TEST_SUITE_P(Writers, SaleItemRowsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AnotherTerminal" : "AnotherViewOfThisTerminal";
                         });

} // namespace
