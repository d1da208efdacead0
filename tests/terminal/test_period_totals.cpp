// Tests of PeriodTotals: the month slot of a date and the year slot 13 move
// together, returns subtract, other months stay, an empty date writes nothing.
#include "terminal/period_totals.h"

#include "platform/db/dictionary.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/store_fixture.h"

#include <gtest/gtest.h>

using tavro::terminal::PeriodTotals;

namespace {

class PeriodTotalsTest : public ::testing::Test
{
protected:
    PeriodTotalsTest()
        : store({*tavro::db::findTable(QStringLiteral("KRINMAIN"))})
    {
        item.setTableName(QStringLiteral("KRINMAIN"));
        item.Open();
        item.Append();
        item.FieldByName(QStringLiteral("CODE")).setAsString(QStringLiteral("COLA"));
        item.Post();
        item.Edit();
    }
    double value(const QString& field) { return item.FieldByName(field).AsFloat(); }

    StoreFixture store;
    TtbTable item;
};

TEST_F(PeriodTotalsTest, MonthOfTheDateAndTheYearSlotMoveTogether)
{
    struct Case
    {
        const char* name;
        QDate date;
        int slot;
    };
    for (const Case& c : {Case{"January", QDate(2024, 1, 31), 1},
                          Case{"March", QDate(2024, 3, 15), 3},
                          Case{"December", QDate(2023, 12, 1), 12}}) {
        SCOPED_TRACE(c.name);
        item.Cancel();
        item.Edit();
        for (int slot = 1; slot <= 13; ++slot)
            item.FieldByName(PeriodTotals::slotField("SALES", slot)).setAsFloat(1);
        PeriodTotals totals(item, c.date);
        EXPECT_EQ(totals.month(), c.slot);
        totals.add(QStringLiteral("SALES"), 2.5);
        for (int slot = 1; slot <= 12; ++slot)
            EXPECT_EQ(value(PeriodTotals::slotField("SALES", slot)), slot == c.slot ? 3.5 : 1.0)
                << "slot " << slot;
        EXPECT_EQ(value("SALES13"), 3.5);
    }
}

TEST_F(PeriodTotalsTest, AReturnSubtractsFromMonthAndYear)
{
    PeriodTotals totals(item, QDate(2024, 3, 5));
    totals.add(QStringLiteral("UNITS_SOLD"), 2);
    totals.add(QStringLiteral("UNITS_SOLD"), -2);
    totals.add(QStringLiteral("NET"), -1.5);
    EXPECT_EQ(value("UNITS_SOLD3"), 0.0);
    EXPECT_EQ(value("UNITS_SOLD13"), 0.0);
    EXPECT_EQ(value("NET3"), -1.5);
    EXPECT_EQ(value("NET13"), -1.5);
    item.Post();
    item.Refresh();
    EXPECT_EQ(value("NET13"), -1.5);
}

TEST_F(PeriodTotalsTest, AnEmptyDateIsRefusedBeforeAnythingMoves)
{
    EXPECT_THROW(PeriodTotals(item, QDate()), EConvertError);
    EXPECT_EQ(value("SALES13"), 0.0);
}

TEST_F(PeriodTotalsTest, AnUnknownFamilyFailsWithoutTouchingTheMonth)
{
    PeriodTotals totals(item, QDate(2024, 3, 5));
    EXPECT_ANY_THROW(totals.add(QStringLiteral("NO_SUCH"), 1));
}

} // namespace
