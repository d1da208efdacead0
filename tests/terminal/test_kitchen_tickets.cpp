// Tests of the kitchen tickets: the category pattern match and the ticket text
// as plain computations, and KitchenTickets as FinishSale runs it on the real
// sale screen with a fresh store and the recording spooler.
#include "terminal/sale/wildcard.h"
#include "terminal/sale/kitchen_tickets.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/vcl_types.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <QTime>

#include <gtest/gtest.h>

using namespace tavro::terminal;

namespace {

// The tests work on two levels. The pure functions for matching, choosing printers and laying out
// a ticket are called with literal values. The rest go through FinishSale: addLine stores body
// rows, start writes the settings, station and header, opens the terminal and runs transaction 42,
// and the test then compares the spooler's jobs and the BD_IPR flags. Lines are added before
// start, while station changes are made after it through the terminal's own table.
TEST(MatchWildcard, ComparesOverTheShorterLengthWithQuestionMarks)
{
    // "PASTA" against "PI" compares two characters and fails on the second, while "PIZ" against
    // "P" compares one and matches. An empty category or pattern is no match, although comparing
    // zero characters would find no difference.
    const struct
    {
        const char* name;
        const char* category;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"equal", "PIZ", "PIZ", true},
        {"? stands for any character", "PIZ", "PI?", true},
        {"? at the start", "PIZ", "?IZ", true},
        {"one-character pattern is a prefix", "PIZ", "P", true},
        {"one-character category equal to the pattern's first", "P", "PI?", true},
        {"first two characters differ", "PAS", "PI?", false},
        {"longer category, shorter pattern differs", "PASTA", "PI", false},
        {"case counts", "piz", "PIZ", false},
        {"empty category", "", "P", false},
        {"empty pattern", "PIZ", "", false},
        {"only question marks", "ANY", "???", true},
        {"blank is a character", "P Z", "P?Z", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchWildcard(c.category, c.pattern), c.matches);
    }
}

TEST(KitchenTicketsFor, CollectsEveryMatchingPrinter)
{
    // Entry i belongs to printer i + 1, so "PI?" is printer 1 and "?" is printer 5. The null
    // pattern of printer 4 must select nothing.
    const std::array<QString, kitchenPrinterCount> patterns{"PI?", "XX", "P", QString(), "?"};
    const auto tickets = kitchenTicketsFor("PIZ", patterns);
    EXPECT_EQ(tickets.to_string(), "10101"); // printers 5, 3 and 1
    // An item without a category gets no ticket, not even through the "?" of printer 5.
    EXPECT_TRUE(kitchenTicketsFor("", patterns).none());
}

TEST(KitchenTicketLines, HeadTheItemsAndFeedAfterThem)
{
    const KitchenTicketSale sale{"OP1", "S1", "CASH", QTime(9, 5, 30), 42};
    // The last argument counts the feed lines, here the two empty strings at the end. The seconds
    // of 09:05:30 are dropped.
    EXPECT_EQ(kitchenTicketLines(sale, {kitchenItemLine(2, "Pizza Margherita")}, 2),
              QStringList({"", "OP1/S1", "Cust. CASH  Time 09:05 ", "Tran#      42",
                           "   2.00 Pizza Margherita               ", "", ""}));
    // A negative quantity keeps the same seven columns, and a description of 31 characters still
    // ends in a blank.
    EXPECT_EQ(kitchenItemLine(-1.5, QString(31, 'x')), "  -1.50 " + QString(31, 'x') + ' ');
}

// A kitchen-printing station S1 with patterns for printers 1 to 3 and one sale
// (transaction 42) of the lines added before start().
class KitchenTicketsTest : public ::testing::Test
{
protected:
    // Message boxes are answered with OK, so a printer error does not hold up the sale. The
    // transcript still records its text.
    KitchenTicketsTest() { fx.host().answerAlways("TwMessageOk", mrOk); }

    // The sent value goes into BD_IPR, which marks a line the kitchen already has. Its default is
    // a null string, so a line starts as unsent.
    void addLine(const QString& type, const QString& category, const QString& desc,
                 const QString& sent = {})
    {
        fx.addRow("KRCSBODY", {{"BD_TRAN", 42.0},
                               {"BD_TYPE", type},
                               {"BD_CAT", category},
                               {"BD_DESC", desc},
                               {"BD_QUAN", 1.0},
                               {"BD_IPR", sent}});
    }

    void start(const QString& printer3 = "Pasta")
    {
        // Printer2 is left empty, so the second station pattern has no device behind it.
        // NumberofEndLines=1 is the single blank line that ticket() puts at the end.
        fx.writeIni("[Hardware]\nPrinter=Receipt\nPrinter1=Pizza\nPrinter2=\nPrinter3=" + printer3
                    + "\n[Options]\nNumberofEndLines=1\n");
        // Pattern n belongs to printer n: "PIZ" goes to printer 1, "DRK" to printer 2 by its first
        // letter alone, and "PAS" to printer 3.
        fx.addRow("KRCSSTAT", {{"CODE", "S1"},
                               {"IPR", "Y"},
                               {"IPR_CAT1", "PI?"},
                               {"IPR_CAT2", "D"},
                               {"IPR_CAT3", "PA?"}});
        fx.addRow("KRCSHEAD", {{"HD_TRAN", 42.0},
                               {"HD_TYPE", "I"},
                               {"HD_CODE", "CASH"},
                               {"HD_OPER", "OP1"},
                               {"HD_STAT", "S1"},
                               {"HD_SLSP", "NONE"},
                               {"HD_STIME", QTime(12, 30)}});
        fx.startTerminal();
        tavro::test::runSale(42, "S1");
        // Puts text on the receipt, so a test can see that FinishSale empties it.
        Form1->RichEdit1->Lines()->Add("receipt");
    }

    // The sale's lines as "description:BD_IPR", in order.
    static QStringList lineFlags()
    {
        // A table object of its own reads the stored rows, without moving the record the terminal
        // stands on.
        TtbTable body;
        body.setTableName("KRCSBODY");
        body.setIndexFieldNames("BD_TRAN");
        body.Open();
        QStringList flags;
        for (body.First(); !body.Eof(); body.Next())
            flags << body.FieldByName("BD_DESC").AsString() + ':'
                         + body.FieldByName("BD_IPR").AsString();
        return flags;
    }

    // Builds the exact bytes expected at the printer: Latin-1 text, CR LF after each line, and the
    // 12:30 that start() puts into the header.
    static QByteArray ticket(const QStringList& items)
    {
        QByteArray data = "\r\nOP1/S1\r\nCust. CASH  Time 12:30 \r\nTran#      42\r\n";
        for (const QString& item : items)
            data += kitchenItemLine(1, item).toLatin1() + "\r\n";
        return data + "\r\n";
    }

    QStringList destinations()
    {
        QStringList names;
        for (const auto& job : fx.spooler().jobs())
            names << job.destination;
        return names;
    }

    TerminalFixture fx;
};

TEST_F(KitchenTicketsTest, EachUnsentItemGoesToTheTicketsItsCategoryMatches)
{
    addLine("I", "PIZ", "Pizza");
    // This line shares the pizza's category but is of type C, so it is neither printed on the
    // ticket nor flagged.
    addLine("C", "PIZ", "No onions");
    addLine("I", "PAS", "Penne");
    // Already flagged Y, so it is left out although its category matches.
    addLine("I", "PIZ", "Old pizza", "Y");
    addLine("I", "DRK", "Cola"); // printer 2 has no name
    addLine("I", "", "Bread");   // matches nothing
    addLine("M", "PIZ", "Department");
    start();
    Form1->FinishSale(true, true);
    // The kitchen jobs come in printer order and ahead of the receipt.
    EXPECT_EQ(destinations(), QStringList({"Pizza", "Pasta", "Receipt"}));
    ASSERT_EQ(fx.spooler().jobs().size(), 3);
    EXPECT_EQ(fx.spooler().jobs()[0].data, ticket({"Pizza"}));
    EXPECT_EQ(fx.spooler().jobs()[1].data, ticket({"Penne"}));
    EXPECT_EQ(fx.spooler().jobs()[0].documentName, "TavroPOS Receipt");
    // An item line is flagged even when no ticket carries it, as Cola and Bread show. Lines of
    // type C and M keep their empty flag.
    EXPECT_EQ(lineFlags(), QStringList({"Pizza:Y", "No onions:", "Penne:Y", "Old pizza:Y", "Cola:Y",
                                        "Bread:Y", "Department:"}));
    EXPECT_TRUE(fx.host().transcript().isEmpty());
}

TEST_F(KitchenTicketsTest, AnItemMatchingTwoPatternsIsOnBothTickets)
{
    addLine("I", "PIZ", "Pizza");
    start();
    dm->tbkrcsstat->Edit();
    // "P" now matches "PIZ" for printer 3, in addition to the "PI?" of printer 1.
    dm->tbkrcsstat->FieldByName("IPR_CAT3").setAsString("P");
    dm->tbkrcsstat->Post();
    Form1->FinishSale(false, false);
    EXPECT_EQ(destinations(), QStringList({"Pizza", "Pasta"}));
    for (const auto& job : fx.spooler().jobs())
        EXPECT_EQ(job.data, ticket({"Pizza"}));
    EXPECT_EQ(lineFlags(), QStringList({"Pizza:Y"}));
}

TEST_F(KitchenTicketsTest, ASaleWithoutItemLinesPrintsNoTicket)
{
    // The category would match printer 1, so it is the line type alone that keeps this off a
    // ticket.
    addLine("C", "PIZ", "Note");
    addLine("T", "", "Cash");
    start();
    Form1->FinishSale(false, false);
    EXPECT_TRUE(fx.spooler().jobs().isEmpty());
    EXPECT_EQ(lineFlags(), QStringList({"Note:", "Cash:"}));
}

TEST_F(KitchenTicketsTest, AStationWithoutKitchenPrintingSendsNothing)
{
    addLine("I", "PIZ", "Pizza");
    start();
    dm->tbkrcsstat->Edit();
    // The setting is compared with its case, so a small y counts as off, and the line then stays
    // unflagged.
    dm->tbkrcsstat->FieldByName("IPR").setAsString("y");
    dm->tbkrcsstat->Post();
    Form1->FinishSale(false, false);
    EXPECT_TRUE(fx.spooler().jobs().isEmpty());
    EXPECT_EQ(lineFlags(), QStringList({"Pizza:"}));
}

TEST_F(KitchenTicketsTest, AFailingKitchenPrinterLeavesItsLinesUnsentAndTheSaleClosed)
{
    addLine("I", "PIZ", "Pizza");
    addLine("I", "PAS", "Penne");
    fx.spooler().markMissing("Pasta");
    start();
    Form1->FinishSale(true, true);
    EXPECT_EQ(destinations(), QStringList({"Pizza", "Receipt"}));
    // A line is flagged after its own ticket succeeds, so Penne stays open for a later run while
    // Pizza is done.
    EXPECT_EQ(lineFlags(), QStringList({"Pizza:Y", "Penne:"}));
    EXPECT_EQ(fx.host().transcript(),
              QStringList({"TavroPOS Error: The kitchen ticket for Pasta could not be printed: "
                           "Printer not found"}));
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_TRUE(Form1->SaleDone);
    EXPECT_EQ(Form1->RichEdit1->Lines()->Count(), 0);

    // Finishing the sale again (a reprint, to a printer that works now) sends
    // only the line that did not reach the kitchen.
    fx.spooler().clear();
    // RemotePrinters counts from 0, so index 2 is the Printer3 setting.
    tavro::test::changeSettings([](auto& s) { s.RemotePrinters[2] = "Pasta2"; });
    tavro::test::runSale(42, "S1");
    Form1->FinishSale(false, false);
    EXPECT_EQ(destinations(), QStringList({"Pasta2"}));
    // value(0) yields a default job when the list is empty, so a missing ticket shows as a
    // mismatch instead of an invalid access.
    EXPECT_EQ(fx.spooler().jobs().value(0).data, ticket({"Penne"}));
    EXPECT_EQ(lineFlags(), QStringList({"Pizza:Y", "Penne:Y"}));
}

} // namespace
