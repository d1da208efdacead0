// Tests of the receipt rebuilt from a stored sale (ReloadSale): a plain
// computation over the header, lines and the rows they name.
#include "terminal/sale/stored_receipt.h"

#include "platform/rtl/format.h"
#include "terminal/sale/shared_services.h"

#include <gtest/gtest.h>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace tavro::terminal;

// Builds an item line whose extension is quantity times price and whose description is the code in
// lower case, which is why the expected receipts show "gum" under GUM.
StoredLine itemLine(double ref, const char* code, double quantity, double price,
                    const char* tcode = "")
{
    StoredLine line;
    line.ref = ref;
    line.type = "I";
    line.item = code;
    line.desc = QString(code).toLower();
    line.quantity = quantity;
    line.price = price;
    line.ext = quantity * price;
    line.tcode = tcode;
    return line;
}

// Builds comment and tender lines. Quantity, price and item keep their defaults; for a tender, ext
// is the amount paid and tcode picks the slot that gives the printed name.
StoredLine otherLine(double ref, const char* type, const char* text, double ext = 0,
                     const char* tcode = "")
{
    StoredLine line;
    line.ref = ref;
    line.type = type;
    line.desc = text;
    line.ext = ext;
    line.tcode = tcode;
    return line;
}

// The code CASH makes this a sale without a customer block; the second test changes it to ACME to
// get one.
StoredHeader cashHeader()
{
    StoredHeader h;
    h.tran = 1234;
    h.code = "CASH";
    h.date = QDate(2024, 3, 15);
    h.time = QTime(14, 5);
    h.oper = "OP1";
    h.slsp = "SP1";
    h.stat = "S1";
    return h;
}

// Holds the rows a stored sale refers to. The third company entry is only blanks and must not
// leave a line in the heading. BOX carries the flag that adds a package quantity line, and GUM
// does not.
ReceiptSources sources()
{
    ReceiptSources s;
    s.company = {"Corner Store", "1 Main Street", "   ", "Springfield", "IL", "62701", ""};
    s.items.insert("BOX", {"M-BOX", true});
    s.items.insert("GUM", {"M-GUM", false});
    s.tenderSlots[0] = {"CS", "Cash", true};
    s.tenderSlots[1] = {"CK", "Check", false};
    return s;
}

TEST(StoredReceipt, ACashSaleHasItsOwnHeaderAndNoTotals)
{
    const QList<StoredLine> lines{
        itemLine(5, "GUM", 1, 2.00),
        itemLine(10, "BOX", 2, 3.00),
        itemLine(15, "PART", 4, 0.25, "NO"), // unprinted component line
        itemLine(20, "GUM", 0.5, 2.00),
        itemLine(25, "GUM", 1.5, 2.00),
        otherLine(30, "C", "Gift, please wrap"),
        otherLine(35, "T", "", 20.00, "CK"),
        otherLine(40, "T", "", -2.00, "ZZ"), // in no slot: slot 1
    };
    const RebuiltReceipt r = rebuildReceipt(cashHeader(), lines, sources(), {});
    const QStringList expected{
        CenterText("Corner Store", 40),
        "1 Main Street",
        "Springfield IL 62701",
        "",
        "Trans 1234    3/15/2024   02:05 pm",
        Format("Oper %-5s Slsp %-5s      Stat %-5s", "OP1", "SP1", "S1"),
        "",
        itemAmountLine("GUM", 2.00),
        "gum",
        itemAmountLine("BOX", 6.00),
        "box",
        packageQuantityLine(2),
        quantityAtPriceLine(2, 3.00),
        itemAmountLine("GUM", 1.00),
        "gum",
        quantityAtPriceLine(0.5, 2.00),
        itemAmountLine("GUM", 3.00),
        "gum",
        quantityAtPriceLine(1.5, 2.00),
        "Gift, please wrap",
        "",
        Format("%s  %11.2m", "Check", 20.00),
        "",
        "Signature  X _________________________",
        "",
        "",
        Format("%s  %11.2m", "Cash", -2.00),
    };
    EXPECT_EQ(r.lines, expected);
    // Units per line, halves to even: 1 + 2 + 0 + 2.
    EXPECT_EQ(r.lineCount, 4);
    // The PART line is missing from both counts as well as from the print: its 4 units would
    // otherwise raise this to 9 and the line count to 5.
    EXPECT_EQ(r.unitCount, 5);
    EXPECT_FALSE(r.customerSale);
}

// The second address line and the contact are empty or blank, so neither takes up a line in the
// customer block.
TEST(StoredReceipt, ACustomerSaleShowsItsBlockAndTheSettingsChangeTheItemLines)
{
    StoredHeader h = cashHeader();
    h.code = "ACME";
    h.name = "Acme Supply";
    h.add1 = "5 Dock Road";
    h.add2 = "";
    h.city = "Springfield";
    h.state = "IL";
    h.zip = "62702";
    ReceiptSources s = sources();
    s.customerPhone = "555-0199";
    s.customerContact = "  ";
    RebuildOptions options;
    options.printManuf = true;
    // The company heading fills indexes 0 to 3, the customer block 4 to 9, and the transaction
    // line, operator line and blank 10 to 12. Item lines therefore start at 13, and a new heading
    // line would shift both slices checked below.
    const RebuiltReceipt r = rebuildReceipt(
        h, {itemLine(5, "GUM", 1, 2.00), itemLine(10, "GONE", 1, 1.00)}, s, options);
    EXPECT_TRUE(r.customerSale);
    EXPECT_EQ(
        r.lines.mid(4, 6),
        (QStringList{"Code: ACME", CenterText("Acme Supply", 40), CenterText("5 Dock Road", 40),
                     CenterText("Springfield IL 62702", 40), CenterText("555-0199", 40), ""}));
    // The manufacturer's code; an item no longer on file keeps its own.
    EXPECT_EQ(r.lines.mid(13), (QStringList{itemAmountLine("M-GUM", 2.00), "gum",
                                            itemAmountLine("GONE", 1.00), "gone"}));

    // Starts again from the defaults, so that the manufacturer's code option does not carry over
    // into the check of noCode.
    options = {};
    options.noCode = true;
    const RebuiltReceipt oneLine
        = rebuildReceipt(cashHeader(), {itemLine(5, "GUM", 1, 2.00)}, sources(), options);
    // With noCode the description and the amount share one line. The quantity is 1, so no quantity
    // line follows and this is the last line.
    EXPECT_EQ(oneLine.lines.last(), descriptionAmountLine("gum", 2.00));
}

// The student's line goes between an item's amount line and its description, the last line of that
// item.
TEST(StoredReceipt, StudentLinesGoBeforeTheLastLine)
{
    StoredLine first = itemLine(5, "MILK", 1, 0.50);
    first.slsp = "S100";
    StoredLine second = itemLine(10, "APPLE", 1, 0.25);
    second.slsp = "S100";
    ReceiptSources s = sources();
    s.studentNames.insert("S100", "Lee,Ann");
    s.answers.insert(5, true);
    s.answers.insert(10, false);
    RebuildOptions options;
    options.studentExport = true;
    const RebuiltReceipt r = rebuildReceipt(cashHeader(), {first, second}, s, options);
    // The student export option changes both header lines: the time is in 24-hour form and the
    // station replaces the salesperson. With no customer block the header sits at 4 and 5, and the
    // items start at 7.
    EXPECT_EQ(r.lines.mid(4, 2), (QStringList{"Trans 1234    3/15/2024   14:05",
                                              "Oper OP1                  Station S1   "}));
    EXPECT_EQ(r.lines.mid(7), (QStringList{itemAmountLine("MILK", 0.50),
                                           Format("%-5s %-25sReq-Y", "S100", "Lee,Ann"), "milk",
                                           itemAmountLine("APPLE", 0.25),
                                           Format("%-5s %-25s", "S100", "Lee,Ann"), "apple"}));
    // The result also reports the last student printed, the code a following line would have to be
    // compared with to tell whether the student is new.
    EXPECT_EQ(r.lastStudentCode, "S100");
}

} // namespace
