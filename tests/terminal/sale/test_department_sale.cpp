// Tests of the department line: found by key, written with the header's
// totals in one unit, taxed as the department and the sale's customer say.
#include "terminal/sale/department_sale.h"

#include "platform/db/fault_injector.h"
#include "platform/db/tbtable.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// Drives the sale of an amount to a department against a stored sale, then reads the line and
// header back from the tables. The fixture stores departments, customers and one sale header,
// creates the data module and starts sale 1000, and each test adds lines to that sale. The tests
// share one concern: a line and the header totals that include it must change together, even when
// a write fails midway.
class DepartmentSaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
        fx.addRow("KRCSSLDP", {{"CODE", "GEN"}, {"DESC", "General"}, {"COMM", 3}, {"TXBL", "Y"}});
        fx.addRow("KRCSSLDP", {{"CODE", "GROC"}, {"DESC", "Grocery"}, {"TXBL", "N"}});
        fx.addRow("KRARMAIN", {{"CODE", "EXEMPT"}, {"TXBL", "N"}});
        fx.addRow("KRARMAIN", {{"CODE", "TAXED"}, {"TXBL", "Y"}});
        // The header begins with a reference, a taxable amount, tax and a tender already in it, so
        // a line that replaced the totals instead of adding to them would show up.
        fx.addRow("KRCSHEAD", {{"HD_TRAN", 1000.0},
                               {"HD_REF", 5.0},
                               {"HD_STORE", "MAIN"},
                               {"HD_DATE", QDate(2024, 3, 15)},
                               {"HD_TXBL", 2.0},
                               {"HD_TAX", 0.125},
                               {"HD_TEND", 1.0}});
        fx.createDataModule();
        fx.core().context().startSale(1000);
    }
    // Opens a table of its own for each call, so the checks see what is stored and not what the
    // core holds in memory. An empty map means that sale 1000 has no line with this reference.
    static QVariantMap line(double ref)
    {
        TtbTable t;
        t.setTableName("KRCSBODY");
        t.setIndexFieldNames("BD_TRAN;BD_REF");
        t.Open();
        QVariantMap row;
        if (t.FindKey({1000.0, ref})) {
            for (TField* f : t.Fields())
                row.insert(f->FieldName(), f->Value());
        }
        return row;
    }
    // Returns the whole header row as a map, which lets a test compare every field at once.
    static QVariantMap head()
    {
        TtbTable t;
        t.setTableName("KRCSHEAD");
        t.setIndexFieldNames("HD_TRAN");
        t.Open();
        QVariantMap row;
        if (t.FindKey({1000.0})) {
            for (TField* f : t.Fields())
                row.insert(f->FieldName(), f->Value());
        }
        return row;
    }
    tavro::test::CoreFixture fx;
};

TEST_F(DepartmentSaleTest, TheLineAndTheHeaderTotalsAreStoredTogether)
{
    const std::optional<Department> general = findDepartment("GEN");
    ASSERT_TRUE(general);
    EXPECT_FALSE(findDepartment("NOPE"));
    const std::optional<DepartmentLine> stored = addDepartmentLine(fx.core(), *general, 4.5);
    ASSERT_TRUE(stored);
    // References go up in steps of five: the header stood at 5, so the first line gets 10.
    EXPECT_EQ(stored->lineRef, 10);
    EXPECT_EQ(stored->item, "GEN");
    EXPECT_EQ(stored->desc, "General");
    EXPECT_DOUBLE_EQ(stored->extension, 4.5);

    const QVariantMap l = line(10);
    EXPECT_EQ(l["BD_TYPE"], "M");
    EXPECT_EQ(l["BD_ITEM"], "GEN");
    EXPECT_EQ(l["BD_CAT"], "GEN");
    EXPECT_EQ(l["BD_DESC"], "General");
    EXPECT_EQ(l["BD_COMM"].toInt(), 3);
    EXPECT_EQ(l["BD_STORE"], "MAIN");
    EXPECT_EQ(l["BD_DATE"].toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(l["BD_TXBL"], "Y");
    EXPECT_DOUBLE_EQ(l["BD_QUAN"].toDouble(), 1);
    EXPECT_DOUBLE_EQ(l["BD_PRICE"].toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(l["BD_EXT"].toDouble(), 4.5);

    const QVariantMap h = head();
    EXPECT_DOUBLE_EQ(h["HD_REF"].toDouble(), 10);
    // The 2.00 already in the header plus the 4.50 of this line.
    EXPECT_DOUBLE_EQ(h["HD_TXBL"].toDouble(), 6.5);
    EXPECT_DOUBLE_EQ(h["HD_MARGIN"].toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(h["HD_GROSS"].toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(h["HD_SBTL"].toDouble(), 4.5);
    // The tax of 0.125 goes into the total as 0.13, giving 6.63; without rounding it would be
    // 6.625.
    EXPECT_DOUBLE_EQ(h["HD_TOTAL"].toDouble(), 6.5 + 0.13);
    // The total of 6.63 less the 1.00 already tendered.
    EXPECT_DOUBLE_EQ(h["HD_BAL"].toDouble(), 5.63);

    // A negative amount is a negative line, on the untaxed side here.
    ASSERT_TRUE(addDepartmentLine(fx.core(), *findDepartment("GROC"), -2));
    EXPECT_DOUBLE_EQ(line(15)["BD_EXT"].toDouble(), -2);
    EXPECT_EQ(line(15)["BD_TXBL"], "N");
    EXPECT_DOUBLE_EQ(head()["HD_NONTXBL"].toDouble(), -2);
    EXPECT_TRUE(fx.screen().shown.isEmpty());
}

// Only the customer on file with N turns the department's Y into N. A blank customer, or a code
// that is not on file, leaves the department's own setting in force.
TEST_F(DepartmentSaleTest, AnUntaxedCustomerMakesATaxableDepartmentUntaxed)
{
    const struct
    {
        const char* customer;
        const char* taxable;
    } cases[] = {{"EXEMPT", "N"}, {"TAXED", "Y"}, {"", "Y"}, {"GONE", "Y"}};
    double ref = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        fx.core().context().setCustomer(QString::fromLatin1(c.customer), 1);
        ASSERT_TRUE(addDepartmentLine(fx.core(), *findDepartment("GEN"), 1));
        ref += 5;
        EXPECT_EQ(line(ref)["BD_TXBL"], QString::fromLatin1(c.taxable));
    }
}

// Repeats the sale with the failure one write later in each round, until a round ends without the
// failure firing. That last round is the successful sale, so the number of writes need not be
// known beforehand.
TEST_F(DepartmentSaleTest, AFailedWriteLeavesNeitherLineNorTotals)
{
    const Department general = *findDepartment("GEN");
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        const QVariantMap before = head();
        tavro::db::FaultInjector::setFailAfter(n - 1);
        const std::optional<DepartmentLine> stored = addDepartmentLine(fx.core(), general, 2);
        // The flag is read before the reset, and the reset comes before the checks, so no pending
        // failure is left over for the steps that follow.
        const bool fired = tavro::db::FaultInjector::fired();
        tavro::db::FaultInjector::reset();
        if (!fired) {
            ASSERT_TRUE(stored);
            break;
        }
        EXPECT_FALSE(stored);
        // Comparing the full row also catches a reference that moved on without its line, not just
        // a changed total.
        EXPECT_EQ(head(), before);
        EXPECT_TRUE(line(before["HD_REF"].toDouble() + 5).isEmpty());
        ASSERT_EQ(fx.screen().shown.size(), 1);
        EXPECT_TRUE(fx.screen().shown.first().startsWith(
            "TavroPOS Message: The department sale was NOT added: "));
        // Emptied so that the next failing round again finds exactly one message.
        fx.screen().shown.clear();
    }
    EXPECT_GE(n, 3); // the line and the header each failed once
    // The next try takes the next reference: nothing was left half-written.
    EXPECT_DOUBLE_EQ(head()["HD_REF"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(line(10)["BD_EXT"].toDouble(), 2);
}

} // namespace
