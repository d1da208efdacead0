// Tests of the X report in the core: its lines from a station's shift row on a
// fresh store, the slots it lists, and a station without a shift.
#include "terminal/sale/x_totals.h"

#include "terminal/sale/shift_totals.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"
#include "tests/terminal/sale/test_shift_support.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// Seeds a fresh store with two stations and their shift rows, then compares the text lines
// XTotalsReport returns for a given station code. SetUp writes the rows, builds the data module
// and makes S1 the accepted station, and each test then passes its own code to the report. S1's
// shift is nearly blank while S2's is full, so a report that read the accepted station instead of
// its argument would show up at once.
class XTotalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.addRow("KRCSSTAT", {{"CODE", "S1"}, {"DESC", "Front Counter"}});
        fx.addRow("KRCSSTAT", {{"CODE", "S2"}, {"DESC", "Drive Thru"}});
        fx.addRow("KRCSZFIL", {{"STN", "S1"}});
        // The figures agree with each other: 1200.00 + 340.25 + 84.00 gives the total 1624.25, and
        // 1200.00 + 340.25 - 700.00 gives the net 840.25. Tender slots 3 and 4 have no code but
        // slot 5 does, so a scan that stopped at the first gap would lose the AR line.
        fx.addRow("KRCSZFIL", {{"STN", "S2"},
                               {"DIN", QDate(2024, 3, 15)},
                               {"TIN", QTime(7, 30, 5)},
                               {"DISC", 3.5},
                               {"TXBL", 1200.0},
                               {"NON_TXBL", 340.25},
                               {"TAX", 84.0},
                               {"TOTAL", 1624.25},
                               {"COST", 700.0},
                               {"NET", 840.25},
                               {"CHANGE", 61.4},
                               {"NUM_SALES", 1234.0},
                               {"NUM_RETURNS", 2.0},
                               {"NUM_VOIDS", 0.0},
                               {"NOSALES", 5.0},
                               {"TEND_TYPE1", "CS"},
                               {"TEND_DESC1", "Cash"},
                               {"TEND_AMOUNT1", 1402.5},
                               {"TEND_TYPE2", "CK"},
                               {"TEND_DESC2", "Check"},
                               {"TEND_AMOUNT2", 221.75},
                               // Slot 3 has no code: no line.
                               {"TEND_DESC3", "Unused"},
                               {"TEND_AMOUNT3", 9.0},
                               {"TEND_TYPE5", "AR"},
                               {"TEND_DESC5", "House Account"},
                               {"TEND_AMOUNT5", -12.0}});
        fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
        fx.createDataModule();
        // The sale screen's station is another one than the report's.
        fx.core().context().acceptStation("S1", 1);
    }

    tavro::test::CoreFixture fx;
};

TEST_F(XTotalsTest, TheLinesOfTheStationsShift)
{
    // Spacing is part of the contract. Amounts above the counts have no thousands separator
    // (1200.00), while sales and tenders do (1,234 and $1,402.50). A negative tender stands in
    // parentheses, and four blank lines end the report.
    const QStringList expected{
        "Station: S2 Drive Thru",
        "",
        "Date In 3/15/2024",
        "Time In 7:30:05 AM",
        "",
        "Discounts        3.50",
        "Taxable       1200.00",
        "Non-Txbl       340.25",
        "Tax             84.00",
        "Total         1624.25",
        "Cost           700.00",
        "Margin         840.25",
        "Change          61.40",
        "",
        "Sales     1,234",
        "Returns     2",
        "Voids       0",
        "No Sales    5",
        "",
        "CS Cash              $1,402.50",
        "CK Check               $221.75",
        "AR House Account      ($12.00)",
        "",
        "",
        "",
        "",
    };
    const QStringList lines = XTotalsReport(fx.core(), "S2");
    EXPECT_EQ(lines.join('\n').toStdString(), expected.join('\n').toStdString());
    // The report changes nothing and reads the same twice.
    EXPECT_EQ(XTotalsReport(fx.core(), "S2"), lines);
}

TEST_F(XTotalsTest, AStationWithoutAShiftHasOneLine)
{
    // An unknown code, an empty one and one differing only in case must all miss: the empty code
    // does not fall back to the accepted S1, and s2 does not match S2.
    for (const char* station : {"S9", "", "s2"}) {
        SCOPED_TRACE(station);
        EXPECT_EQ(XTotalsReport(fx.core(), QString::fromLatin1(station)),
                  QStringList{"The Station is invalid or not Logged In."});
    }
    // A shift row whose station is gone reports with a blank description.
    fx.addRow("KRCSZFIL", {{"STN", "OLD"}});
    // The space after the code stays even without a description. value(0) yields an empty string
    // for an empty list, so a missing report fails here instead of crashing.
    EXPECT_EQ(XTotalsReport(fx.core(), "OLD").value(0), "Station: OLD ");
}

} // namespace
