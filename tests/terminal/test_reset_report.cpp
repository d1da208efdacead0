// Tests of the reset report's line builders on their own: the sale lines, the
// summaries, the reverse print order, the ledger's side swap, percentages of a
// zero sum and the blank feed.
#include "terminal/dialogs/reset_report.h"

#include <gtest/gtest.h>

using namespace reset_report;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

TValList list(std::initializer_list<TValItem> items)
{
    TValList result;
    for (const TValItem& item : items)
        AddToTotals(result, item.Key, item.Desc, item.Value1, item.Value2);
    return result;
}

TEST(ResetReportTest, SingleLinesMatchTheirLayout)
{
    struct Case
    {
        const char* name;
        QString line;
        QString expected;
    };
    const Case cases[] = {
        {"tender", tenderLine("CS", "Cash", 20), "      CS            Cash       20.00 "},
        {"change", changeLine(9.4), "              Total Change        9.40"},
        {"payment", paymentLine("CUST1", "202"), "Payment CUST1 Tran 202"},
        {"student counts", studentCountLine(3, 12), "Service=      3   Products=     12"},
        {"item", itemLines("A100", -5, "Widget").join('|'),
         "A100                            -5.00|Widget"},
        {"department", departmentLines("D1", 15, "Grocery").join('|'),
         "D1                              15.00 *|Grocery"},
        {"deposit", depositLines("CK", "Check", 15, 203).join('|'),
         "        CK           Check       15.00 |Deposit on Trans#     203 +       15.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.line, c.expected);
    }
}

TEST(ResetReportTest, SaleHeadingDependsOnTheStudentExport)
{
    const SaleHeading sale{"Invoice", "S1", "OP1", "101", "5101", "3/5/2024", "CUST1"};
    EXPECT_EQ(saleHeading(sale, false),
              QStringList({"Type Invoice Sales/Oper S1/OP1", QString(40, '='),
                           "Trn# 101 Inv# 5101 3/5/2024", "Sold to: CUST1",
                           "Item/Description                Total"}));
    EXPECT_EQ(saleHeading(sale, true),
              QStringList({"Type Invoice       Operator S1/OP1", QString(40, '='),
                           "Trans 101   Invoice 5101   3/5/2024", "Sold to: CUST1",
                           "Item/Description                Total"}));
}

TEST(ResetReportTest, TheDepositsTotalNeedsDepositsAndSalesDetail)
{
    GrandTotals totals;
    totals.deposits = 25;
    const QString line = "    Total Deposits       25.00";
    EXPECT_EQ(grandTotals(totals, true).first(), line);
    EXPECT_FALSE(grandTotals(totals, false).contains(line));
    totals.deposits = 0;
    EXPECT_FALSE(grandTotals(totals, true).join('\n').contains("Total Deposits"));
}

TEST(ResetReportTest, ListsPrintFromTheirLastEntry)
{
    const TValList tenders = list({{"CS", "Cash", 1234.5, 0}, {"CK", "Check", 10, 0}});
    EXPECT_EQ(tenderSection(tenders).mid(3),
              QStringList({"CK Check                 10.00", "CS Cash               1,234.50", ""}));
}

TEST(ResetReportTest, ALedgerSumBelowZeroPrintsOnTheOtherSide)
{
    TValList ledger = list({{LedgerKey("4000", "", "C"), {}, 10, 0},
                            {LedgerKey("4000", "", "C"), {}, -25, 0},
                            {LedgerKey("1000", "10", "D"), {}, -7.5, 0},
                            {LedgerKey("1010", "10", "D"), {}, 3, 0}});
    EXPECT_EQ(ledgerSection(ledger).mid(3),
              QStringList({"      1010-   10        3.00        0.00",
                           "      1000-   10        0.00        7.50",
                           "      4000-            15.00        0.00", ""}));
    EXPECT_DOUBLE_EQ(ledger[0].Value1, 15); // the entries are turned positive
}

TEST(ResetReportTest, PercentagesOfAZeroSumAreZero)
{
    const TValList departments = list({{"D1", "D1", 10, 1}, {"D2", "D2", -10, 1}});
    EXPECT_EQ(departmentSection(departments).mid(3, 2),
              QStringList({"   D2        1.00      -10.00    0.00",
                           "   D1        1.00       10.00    0.00"}));
    const TValList people = list({{"S1", {}, 30, 0}, {"S2", {}, 10, 0}});
    EXPECT_EQ(salespersonSection(people).mid(3),
              QStringList({"S2          10.00     25.00", "S1          30.00     75.00",
                           "===== =========== =========", ""}));
}

TEST(ResetReportTest, CategoriesAndClassesAreTwoSectionsWithoutAClosingRule)
{
    const QStringList lines
        = categorySections(list({{"CAT1", "CAT1", 30, 3}}), list({{"CL1", "CL1", 30, 3}}));
    EXPECT_EQ(lines, QStringList({"Category Summary", "Cat         Units       Total   Percent",
                                  "===== =========== =========== =========",
                                  "CAT1         3.00       30.00    100.00", "", "Class Summary",
                                  "Class       Units       Total   Percent",
                                  "===== =========== =========== =========",
                                  "CL1          3.00       30.00    100.00", ""}));
}

TEST(ResetReportTest, TheFeedIsFourBlanksAndTheEndLines)
{
    for (const auto& [endLines, blanks] : {std::pair{0, 4}, std::pair{-3, 4}, std::pair{3, 7}}) {
        SCOPED_TRACE(endLines);
        EXPECT_EQ(reportFeed(endLines), QStringList(blanks, QString()));
    }
}

} // namespace
