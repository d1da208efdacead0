// Tests of serial numbers: the pieces a quantity needs, the check of a number
// against the stock, and the serial rows of a sold line with the numbers
// reserved, refused whole when another sale has reserved one in between.
#include "terminal/sale/serials.h"

#include "platform/db/db_errors.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// Halves go to the even neighbour, so 2.5 needs 2 serials while 3.5 needs 4. The sign is kept,
// which lets a return of 2.5 ask for -2, and 0.4 rounds down to no serial at all.
TEST(Serials, AQuantityNeedsItsRoundedCount)
{
    const struct
    {
        double quantity;
        int needed;
    } cases[] = {{1, 1}, {2.5, 2}, {3.5, 4}, {-1, -1}, {-2.5, -2}, {0.4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(serialsNeeded(c.quantity), c.needed);
    }
    EXPECT_EQ(serialCountCaption(1, 3), QStringLiteral("1 of 3"));
}

// The sign of the needed count decides the rule. A positive count is a sale, which must find the
// number in stock and unreserved, while a negative count is a return, which is accepted even when
// the stock has no such number.
TEST(Serials, ASaleTakesOnlyFreeNumbersInStockAndAReturnAny)
{
    const struct
    {
        const char* name;
        // The two flags are found and reserved, in that order, so {true, true} is a number on file
        // that another sale already holds.
        SerialStock stock;
        int needed;
        SerialCheck check;
    } cases[] = {
        {"SaleFree", {true, false}, 1, SerialCheck::Accepted},
        {"SaleReserved", {true, true}, 2, SerialCheck::Reserved},
        {"SaleMissing", {false, false}, 1, SerialCheck::Missing},
        {"ReturnFree", {true, false}, -1, SerialCheck::Accepted},
        {"ReturnReserved", {true, true}, -1, SerialCheck::Accepted},
        {"ReturnMissing", {false, false}, -1, SerialCheck::Accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkSerial(c.stock, c.needed), c.check);
    }
}

// The fixture fills the store before the data module is created, then starts the sale and moves to
// its header. The two static helpers read the tables through views of their own, so the tests
// compare what is stored and not what the data module's tables currently show.
class SerialRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
        fx.addRow("KRCSHEAD", {{"HD_TRAN", 1000.0}, {"HD_STORE", "MAIN"}});
        fx.addRow("KRINSERL", {{"CODE", "TV"}, {"NUMBER", "A1"}, {"STORE", "MAIN"}});
        fx.addRow("KRINSERL", {{"CODE", "TV"}, {"NUMBER", "A2"}, {"STORE", "MAIN"}});
        // R1 starts out reserved and O1 sits in another store. A1 and A2 are the two free numbers
        // that the recording tests change.
        fx.addRow("KRINSERL",
                  {{"CODE", "TV"}, {"NUMBER", "R1"}, {"STORE", "MAIN"}, {"ON_RESRV", "Y"}});
        fx.addRow("KRINSERL", {{"CODE", "TV"}, {"NUMBER", "O1"}, {"STORE", "WEST"}});
        fx.createDataModule();
        // The same number, 1000, is used for the seeded header, the started sale and the calls to
        // recordSerials. If the header is not found, the fatal check below keeps the test body
        // from running.
        fx.core().context().startSale(1000);
        ASSERT_TRUE(dm->tbkrcshead->FindKey({1000.0}));
    }
    // Looks the number up by code, number and store, with MAIN fixed, and hands back its
    // reservation flag and order number. A number that is not on file gives an empty map.
    static QVariantMap stock(const QString& number)
    {
        TtbTable t;
        t.setTableName("KRINSERL");
        t.setIndexFieldNames("CODE;NUMBER;STORE");
        t.Open();
        QVariantMap row;
        if (t.FindKey({"TV", number, "MAIN"})) {
            row["ON_RESRV"] = t.FieldByName("ON_RESRV").AsString();
            row["ORD_NUM"] = t.FieldByName("ORD_NUM").AsFloat();
        }
        return row;
    }
    // Gives one text per sold serial row, in the order the table delivers them: transaction, line,
    // item code and number, as in "1000 5 TV A1". The code and the number are filled in by one
    // call, so a percent mark inside a code is not taken for a placeholder.
    static QStringList soldRows()
    {
        TtbTable t;
        t.setTableName("KRCSSERL");
        t.Open();
        QStringList rows;
        for (t.First(); !t.Eof(); t.Next())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(t.FieldByName("SERL_TRAN").AsFloat())
                        .arg(t.FieldByName("SERL_LINE").AsFloat())
                        .arg(t.FieldByName("SERL_CODE").AsString(),
                             t.FieldByName("SERL_NUM").AsString());
        return rows;
    }
    tavro::test::CoreFixture fx;
};

TEST_F(SerialRowsTest, TheStockOfTheSalesStoreIsLookedUp)
{
    EXPECT_TRUE(lookupSerial("TV", "A1", "MAIN").found);
    EXPECT_FALSE(lookupSerial("TV", "A1", "MAIN").reserved);
    EXPECT_TRUE(lookupSerial("TV", "R1", "MAIN").reserved);
    // The same number in another store is not this store's stock.
    EXPECT_FALSE(lookupSerial("TV", "O1", "MAIN").found);
    // The lookup respects case: a1 does not find the A1 on file.
    EXPECT_FALSE(lookupSerial("TV", "a1", "MAIN").found);
}

// NEW9 has no stock row, yet it is recorded and gets its receipt line like A1. So a number missing
// from stock does not stop recordSerials, while a reserved one does, as the next test shows.
TEST_F(SerialRowsTest, SoldNumbersAreRecordedAndReserved)
{
    TtbTransaction transaction(*dm->tbSession1);
    // The last argument is true for a sale and false for a return. The returned texts are the
    // receipt lines, in the order the numbers were given.
    const QStringList receipt = recordSerials(1000, 5, "TV", "MAIN", {"A1", "NEW9"}, true);
    transaction.Commit();
    EXPECT_EQ(receipt, (QStringList{"Serial# A1", "Serial# NEW9"}));
    EXPECT_EQ(soldRows(), (QStringList{"1000 5 TV A1", "1000 5 TV NEW9"}));
    EXPECT_EQ(stock("A1")["ON_RESRV"], "Y");
    // The order number on the stock row is the transaction that took the serial.
    EXPECT_EQ(stock("A1")["ORD_NUM"], 1000.0);
    // A2 shares A1's item and store but was not in the list, so its row must stay as it was.
    EXPECT_EQ(stock("A2")["ON_RESRV"], "");
}

TEST_F(SerialRowsTest, ANumberReservedSinceItWasCheckedRefusesTheWholeLine)
{
    // Another terminal sold A2 after the operator entered it here.
    {
        // This view edits the stock row directly, without recordSerials, and leaves order 77 as
        // the holder of A2.
        TtbTable other;
        other.setTableName("KRINSERL");
        other.setIndexFieldNames("CODE;NUMBER;STORE");
        other.Open();
        ASSERT_TRUE(other.FindKey({"TV", "A2", "MAIN"}));
        other.Edit();
        other.FieldByName("ON_RESRV").setAsString("Y");
        other.FieldByName("ORD_NUM").setAsFloat(77);
        other.Post();
    }
    {
        // The block ends without a Commit, so the checks after it see what is left of the refused
        // line.
        TtbTransaction transaction(*dm->tbSession1);
        EXPECT_THROW(
            {
                try {
                    // A1 is free and comes first in the list, so the refusal has to leave no trace
                    // of it either, although the problem lies with A2.
                    recordSerials(1000, 5, "TV", "MAIN", {"A1", "A2"}, true);
                } catch (const EDatabaseError& e) {
                    EXPECT_EQ(e.Message(),
                              QStringLiteral("The serial number A2 is reserved for another sale."));
                    // The text is checked inside, then the exception goes on so that the outer
                    // check can confirm its type.
                    throw;
                }
            },
            EDatabaseError);
    }
    EXPECT_TRUE(soldRows().isEmpty());
    EXPECT_EQ(stock("A1")["ON_RESRV"], "");
    // Order 77 still holds A2, so the refused sale has not overwritten the earlier reservation.
    EXPECT_EQ(stock("A2")["ORD_NUM"], 77.0);

    // A return takes the number back whoever holds it.
    TtbTransaction transaction(*dm->tbSession1);
    EXPECT_NO_THROW(recordSerials(1000, 10, "TV", "MAIN", {"A2"}, false));
    transaction.Commit();
    EXPECT_EQ(soldRows(), QStringList{"1000 10 TV A2"});
}

} // namespace
