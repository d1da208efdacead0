// Tests of starting a sale on the real sale screen: the header and its number,
// the receipt header, the per-sale state, customer sales, the kitchen display
// header, and the refusals and failures that must leave no sale running.
#include "platform/db/fault_injector.h"
#include "platform/vcl/label.h"
#include "tests/terminal/sale_fixture.h"

using namespace saletest;

namespace {

// The transcript gives a dialog as its title, a colon and its text, so a message expected below is
// this prefix followed by the bare text.
const QString caption = QStringLiteral("TavroPOS Message: ");

// Adds nothing to the fixture of the sale tests; it gives these tests a suite name of their own.
class StartSaleTest : public SaleTest
{
};

TEST_F(StartSaleTest, ACashSaleTakesTheNextNumberAndWritesTheHeader)
{
    start();
    ASSERT_TRUE(Form1->StartSale("CASH"));
    EXPECT_EQ(messages(), QStringList());

    const QVariantMap head = header(1000);
    ASSERT_FALSE(head.isEmpty());
    EXPECT_EQ(head["HD_CODE"], "CASH");
    EXPECT_EQ(head["HD_SNAME"], "CASH SALE");
    EXPECT_EQ(head["HD_TYPE"], "O");
    EXPECT_EQ(head["HD_TAX_AUTH"], "ST");
    // A blank store is stored as five blanks, not as an empty string, and the comparison is exact.
    EXPECT_EQ(head["HD_STORE"], "     ");
    EXPECT_EQ(head["HD_OPER"], "OP1");
    EXPECT_EQ(head["HD_SLSP"], "SP1");
    EXPECT_EQ(head["HD_STAT"], "S1");
    EXPECT_EQ(head["HD_ORDNUM"], "1000");
    EXPECT_EQ(head["HD_REF"], 0.0);
    EXPECT_EQ(head["HD_DATE"], QDate(2024, 3, 15));
    EXPECT_EQ(head["HD_STIME"], QTime(14, 5));
    // The counter holds the number that the next sale will take: this sale took 1000, so it now
    // stands at 1001.
    EXPECT_EQ(storedRow("KRMNINFO", "NAME", {"Corner Store"})["NEXT_CSTRAN"], 1001.0);

    EXPECT_TRUE(Form1->Context().SaleStarted());
    EXPECT_FALSE(Form1->SaleDone);
    // The station is locked while a sale runs. The test of the failed header checks the other
    // side, that the field is open again when no sale came about.
    EXPECT_FALSE(Form1->eStat->isEnabled());
    EXPECT_EQ(Form1->lTitle->Caption(), "Change");
    EXPECT_EQ(Form1->lBalance->Caption(), "      $0.00");
    EXPECT_EQ(Form1->lBalance->FontColor(), QColor(Qt::red));
    EXPECT_EQ(Form1->llines->Caption(), "# Lines: 0    # Units: 0");

    // The blank second address line is left out.
    const QStringList expected = {
        QString(14, ' ') + "Corner Store",
        QString(14, ' ') + "1 Main Street",
        QString(10, ' ') + "Springfield IL 62701",
        QString(11, ' ') + "Telephone: 555-0100",
        "",
        "Trans 1000    3/15/2024   02:05 pm",
        "Oper OP1   Slsp SP1        Stat S1   ",
        "",
    };
    // Heading lines are centred in 40 columns, with an odd blank going to the left: "Corner Store"
    // has 12 characters and gets (40 - 12) / 2 = 14 blanks, "1 Main Street" has 13 and gets 13.5
    // rounded up to 14. The stored time 14:05 is printed as 02:05 pm.
    EXPECT_EQ(receipt(), expected);
}

TEST_F(StartSaleTest, EachSaleTakesItsOwnNumber)
{
    start();
    ASSERT_TRUE(Form1->StartSale("CASH"));
    tavro::test::endSale(); // as the end of the sale leaves it
    // An empty code is accepted too, and the header still carries CASH.
    ASSERT_TRUE(Form1->StartSale(""));
    EXPECT_FALSE(header(1000).isEmpty());
    EXPECT_EQ(header(1001)["HD_CODE"], "CASH");
    EXPECT_EQ(storedRow("KRMNINFO", "NAME", {"Corner Store"})["NEXT_CSTRAN"], 1002.0);
}

TEST_F(StartSaleTest, RefusalsWriteNothing)
{
    // One refusal: what stands in the operator and station fields, whether a sale already runs,
    // and the exact messages in the order they appear. An unknown station gives two, first the one
    // about the station and then the one about the sale.
    struct Case
    {
        const char* name;
        QString oper, stat;
        bool running;
        QStringList transcript;
    };
    const Case cases[] = {
        {"SaleRunning", "OP1", "S1", true, {caption + "There is already a sale started."}},
        {"NoOperatorAccepted",
         "XX",
         "S1",
         false,
         {caption + "Invalid operator code to start a sale."}},
        {"UnknownStation",
         "OP1",
         "S9",
         false,
         {caption + "The station that you have entered is invalid.",
          caption + "Invalid Station Code to start a sale."}},
    };
    // The cases share one store, so a number used up by one refusal would also show in the cases
    // after it.
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is set on each pass, because the first case leaves its sale running and the
        // others need none.
        if (c.running)
            tavro::test::runSale(1, "S1");
        else
            tavro::test::endSale();
        // Being accepted is a state of the context, separate from the text in the field, so the
        // refused case clears the context as well as typing XX.
        if (c.oper == "OP1")
            tavro::test::acceptOperator("OP1", 0, "SP1");
        else
            Form1->Context().clearOperator();
        Form1->eOper->setText(c.oper);
        Form1->eStat->setText(c.stat);
        // Drops what the setup may have shown, so the comparison below sees the messages of
        // StartSale alone.
        messages();
        EXPECT_FALSE(Form1->StartSale("CASH"));
        EXPECT_EQ(messages(), c.transcript);
        // This holds for the running sale as well: runSale sets the state of a sale without
        // storing a header.
        EXPECT_EQ(rowCount("KRCSHEAD"), 0);
        EXPECT_EQ(storedRow("KRMNINFO", "NAME", {"Corner Store"})["NEXT_CSTRAN"], 1000.0);
        // A refusal leaves the state as it was, so the sale that was running in the first case
        // still runs.
        EXPECT_EQ(Form1->Context().SaleStarted(), c.running);
    }
}

TEST_F(StartSaleTest, ACustomerSaleCopiesTheCustomer)
{
    fixture.addRow("KRARMAIN", {{"CODE", "C1"},
                                {"NAME", "Ann Lee"},
                                {"ADD1", "2 Oak Road"},
                                {"CITY", "Salem"},
                                {"STATE", "OR"},
                                {"ZIP", "97301"},
                                {"LEVEL", 0},
                                {"TAX_AUTH", "      "},
                                {"TELE1", "555-0199"}});
    start();
    ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"C1"}));
    ASSERT_TRUE(Form1->StartSale("C1"));
    const QVariantMap head = header(1000);
    EXPECT_EQ(head["HD_CODE"], "C1");
    EXPECT_EQ(head["HD_BNAME"], "Ann Lee");
    EXPECT_EQ(head["HD_BADD1"], "2 Oak Road");
    EXPECT_EQ(head["HD_BCITY"], "Salem");
    EXPECT_EQ(head["HD_TAX_AUTH"].toString(), ""); // a blank authority: no sales tax
    EXPECT_EQ(Form1->Context().CustomerCode(), "C1");
    // The customer's LEVEL of 0 comes out as price level 1.
    EXPECT_EQ(Form1->Context().PriceLevel(), 1);
    const QStringList lines = receipt();
    // The first eight lines are the store heading and the transaction lines, which the cash sale
    // test compares in full; the customer block follows them.
    const QStringList customerBlock = lines.mid(8);
    const QStringList expected
        = {QString(16, ' ') + "Cust: C1",   QString(17, ' ') + "Ann Lee",
           QString(15, ' ') + "2 Oak Road", QString(13, ' ') + "Salem, OR 97301",
           QString(16, ' ') + "555-0199",   ""};
    EXPECT_EQ(customerBlock, expected);
}

TEST_F(StartSaleTest, ACustomerNotOnFileStartsNoSale)
{
    fixture.addRow("KRARMAIN", {{"CODE", "C1"}, {"NAME", "Ann Lee"}});
    start();
    // The customer table stands on C1 while the sale asks for C2, so a start that just took the
    // current record would be caught here.
    ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"C1"}));
    EXPECT_FALSE(Form1->StartSale("C2"));
    EXPECT_EQ(
        messages(),
        QStringList{caption + "The customer code: C2 was not found. The sale was not started."});
    EXPECT_EQ(rowCount("KRCSHEAD"), 0);
    EXPECT_FALSE(Form1->Context().SaleStarted());
}

TEST_F(StartSaleTest, TheKitchenDisplayGetsAHeaderRow)
{
    // The kitchen display row depends on this option, which has to be in the settings before the
    // terminal starts.
    start("[Options]\nKDS=1\n");
    ASSERT_TRUE(Form1->StartSale("CASH"));
    TtbTable kds;
    kds.setTableName("KRKDHEAD");
    kds.Open();
    ASSERT_EQ(kds.RecordCount(), 1);
    kds.First();
    EXPECT_EQ(kds.FieldByName("HD_TRAN").AsFloat(), 1000.0);
    EXPECT_EQ(kds.FieldByName("HD_STATUS").AsString(), "N");
    EXPECT_EQ(kds.FieldByName("HD_STAT").AsString(), "S1");
    EXPECT_EQ(kds.FieldByName("HD_START").AsTime(), QTime(14, 5));
}

TEST_F(StartSaleTest, AHeaderThatCannotBeStoredLeavesNoSaleAndKeepsTheNumber)
{
    start();
    // The counter's update goes through, the header's insert fails.
    tavro::db::FaultInjector::setFailAfter(1);
    EXPECT_FALSE(Form1->StartSale("CASH"));
    // Ends the injected failure before the checks, and above all before the second start, which
    // has to write again.
    tavro::db::FaultInjector::reset();
    EXPECT_FALSE(Form1->Context().SaleStarted());
    EXPECT_TRUE(Form1->eStat->isEnabled());
    EXPECT_EQ(rowCount("KRCSHEAD"), 0);
    // The counter had already been updated when the insert failed, so finding 1000 here shows that
    // both writes are undone together.
    EXPECT_EQ(storedRow("KRMNINFO", "NAME", {"Corner Store"})["NEXT_CSTRAN"], 1000.0);
    EXPECT_EQ(messages().size(), 1); // the error, reported once

    // A retry works straight away and takes the same number, so the failure leaves no gap in the
    // numbering.
    ASSERT_TRUE(Form1->StartSale("CASH"));
    EXPECT_FALSE(header(1000).isEmpty());
}

} // namespace
