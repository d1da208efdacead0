// Tests of serialised items through the real sale screen and the serial number
// dialog TwSerial: numbers checked against the sale's store, duplicates, reserved
// and unknown numbers refused for a sale and taken for a return, the dialog
// closing itself when enough were entered, the cancel question, and the serial
// rows and reservations of the sold line.
#include "platform/vcl/label.h"
#include "platform/vcl/list_box.h"
#include "terminal/dialogs/serial_form.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

namespace {

using saletest::rowCount;
using saletest::SaleTest;
using tavro::test::clickButton;
using tavro::test::setText;

// The store of the fixture's station.
const char* const saleStore = "     ";
// messages() reports a shown dialog as its caption, a colon and its text, so these expected
// strings begin with the caption of the message box.
const QString inList = QStringLiteral(
    "TavroPOS Message: The serial number that you entered is already in your list. Try again.");
const QString reserved = QStringLiteral("TavroPOS Message: The serial number that you entered is "
                                        "reserved for another sale. Please try again.");
// Expected both for a number with no stock row at all and for one stocked only under another store
// code, as W1 is here.
const QString missing = QStringLiteral(
    "TavroPOS Message: The serial number that you entered does not exist. Please try again.");
// Comes last when the cancel question has been answered yes, after the serial dialog has closed
// without its full count.
const QString notAdded = QStringLiteral("TavroPOS Message: There was a problem entering the serial "
                                        "numbers. The item was NOT added to the sale.");

// The cast is unchecked, so the form has to be a TwSerial; callers get theirs from an expectation
// registered under that class name. The caption reads like "1 of 2": numbers entered, then numbers
// needed.
QString countOf(const TForm& form)
{
    return static_cast<const TwSerial&>(form).lCount->Caption();
}

QStringList listOf(const TForm& form)
{
    return static_cast<const TwSerial&>(form).lbSerials->Items()->toStringList();
}

// Enters one number as the operator does: typed, then Add.
void add(TForm& form, const QString& number)
{
    // When the number completes the needed count, the click also gives the dialog its modal
    // result, so a later add in the same script would act on a dialog that is already closing.
    setText(form, QStringLiteral("eSerial"), number);
    clickButton(form, QStringLiteral("bYes"));
}

// Puts one serialised item on sale with five stock numbers: A1 to A3 are free, R1 is already
// reserved, and W1 belongs to another store. The tests script the dialog, sell through AddItem,
// then compare the stock rows with the serial rows of the sale.
class SerialsTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // TYPE "S" is what sets this item apart from ordinary "I" items and brings up the serial
        // dialog.
        fixture.addRow("KRINMAIN", {{"CODE", "TV"},
                                    {"DESC", "Television"},
                                    {"TYPE", "S"},
                                    {"PRICE_LVLS1", 300.0},
                                    {"PRICE_HOW", "F"}});
        fixture.addRow("KRINSTOR", {{"CODE", "TV"}, {"NUM", saleStore}});
        for (const char* number : {"A1", "A2", "A3"})
            fixture.addRow("KRINSERL", {{"CODE", "TV"}, {"NUMBER", number}, {"STORE", saleStore}});
        // R1 is reserved without an order number, so its stock row reads "Y 0". That keeps it
        // distinct from a number reserved by the sale under test, which reads "Y 1000".
        fixture.addRow("KRINSERL",
                       {{"CODE", "TV"}, {"NUMBER", "R1"}, {"STORE", saleStore}, {"ON_RESRV", "Y"}});
        fixture.addRow("KRINSERL", {{"CODE", "TV"}, {"NUMBER", "W1"}, {"STORE", "WEST"}});
    }
    // The stock row's ON_RESRV and ORD_NUM.
    QString stock(const QString& number)
    {
        // The three values follow the order of the key fields. A free number gives an empty flag,
        // a blank and a zero, hence " 0" in the expectations; the leading blank is part of the
        // result.
        const QVariantMap row
            = saletest::storedRow("KRINSERL", "CODE;NUMBER;STORE", {"TV", number, saleStore});
        return row["ON_RESRV"].toString() + " " + row["ORD_NUM"].toString();
    }
    // Renders each sold serial as transaction/line, item code and number, for example "1000/5 TV
    // A1", in the order the table returns its rows. The code and number go into one arg call, so a
    // percent sign in the first could not be taken for the second's place marker.
    QStringList soldSerials()
    {
        TtbTable t;
        t.setTableName("KRCSSERL");
        t.Open();
        QStringList rows;
        for (t.First(); !t.Eof(); t.Next())
            rows << QStringLiteral("%1/%2 %3 %4")
                        .arg(t.FieldByName("SERL_TRAN").AsFloat())
                        .arg(t.FieldByName("SERL_LINE").AsFloat())
                        .arg(t.FieldByName("SERL_CODE").AsString(),
                             t.FieldByName("SERL_NUM").AsString());
        return rows;
    }
};

TEST_F(SerialsTest, ASaleTakesFreeNumbersOfItsStoreAndReservesThem)
{
    // The script has to be registered before AddItem, which shows the dialog modally and returns
    // only after the script has closed it.
    start();
    fixture.host().expectForm(QStringLiteral("TwSerial"), [](TForm& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Enter Serial Numbers"));
        EXPECT_EQ(static_cast<TwSerial&>(f).lItem->Caption(), QStringLiteral("TV"));
        EXPECT_EQ(countOf(f), QStringLiteral("0 of 2"));
        add(f, "A1");
        EXPECT_EQ(countOf(f), QStringLiteral("1 of 2"));
        // Each refusal keeps the dialog and the count; the box is emptied.
        for (const char* number : {"a1", "R1", "NOPE", "W1"})
            add(f, QString::fromLatin1(number));
        // Four tries leave the count at one: "a1" matches A1 despite its case, R1 is reserved, and
        // NOPE and W1 have no row in this store. The message list below expects the refusals in
        // that same order.
        EXPECT_EQ(countOf(f), QStringLiteral("1 of 2"));
        EXPECT_TRUE(tavro::test::textOf(f, QStringLiteral("eSerial")).isEmpty());
        EXPECT_EQ(f.ModalResult(), mrNone);
        add(f, "A2");
        EXPECT_NE(f.ModalResult(), mrNone);
    });
    Form1->AddItem("TV", "2", "", "Y", "Y", 0);
    fixture.host().verify();
    EXPECT_EQ(messages(),
              (QStringList{"Enter Serial Numbers: Enter Serial Number:\nItem:\nTV\n0 of 2", inList,
                           reserved, missing, missing}));
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_QUAN"].toDouble(), 2);
    EXPECT_EQ(soldSerials(), (QStringList{"1000/5 TV A1", "1000/5 TV A2"}));
    EXPECT_EQ(stock("A1"), QStringLiteral("Y 1000"));
    EXPECT_EQ(stock("A2"), QStringLiteral("Y 1000"));
    // A3 was never entered, so it has to stay free while its two neighbours are reserved for
    // transaction 1000.
    EXPECT_EQ(stock("A3"), QStringLiteral(" 0"));
    EXPECT_EQ(receipt().mid(8),
              (QStringList{"TV                       $600.00", "Television",
                           "       2.00 @     $300.00", "Serial# A1", "Serial# A2"}));
}

TEST_F(SerialsTest, ANumberSoldElsewhereMeanwhileRefusesTheWholeItem)
{
    start();
    fixture.host().expectForm(QStringLiteral("TwSerial"), [](TForm& f) {
        add(f, "A1");
        // Another register sells A1 while this one still asks for the second number.
        TtbTable other;
        // A table object of its own writes straight to the stock, past the dialog, which has
        // already accepted A1.
        other.setTableName("KRINSERL");
        other.setIndexFieldNames("CODE;NUMBER;STORE");
        other.Open();
        ASSERT_TRUE(other.FindKey({"TV", "A1", saleStore}));
        other.Edit();
        other.FieldByName("ON_RESRV").setAsString("Y");
        other.FieldByName("ORD_NUM").setAsFloat(77);
        other.Post();
        // The second number completes the count and closes the dialog without complaint. The clash
        // over A1 comes out only when the item is added, which shows that the numbers are checked
        // again after the dialog.
        add(f, "A2");
    });
    Form1->AddItem("TV", "2", "", "Y", "Y", 0);
    fixture.host().verify();
    EXPECT_EQ(messages().last(), QStringLiteral("TavroPOS Message: The item was NOT added to the "
                                                "sale: The serial number A1 is reserved for "
                                                "another sale."));
    // The refusal has to cover the whole item: no body line, no serial rows, no reservation of A2,
    // no step of HD_REF and no change of stock on hand. A1 keeps the other sale's order number 77.
    EXPECT_EQ(rowCount("KRCSBODY"), 0);
    EXPECT_TRUE(soldSerials().isEmpty());
    EXPECT_EQ(stock("A1"), QStringLiteral("Y 77"));
    EXPECT_EQ(stock("A2"), QStringLiteral(" 0"));
    EXPECT_DOUBLE_EQ(header(1000)["HD_REF"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(store("TV")["ONHAND"].toDouble(), 0);
    EXPECT_EQ(receipt().size(), 8); // the receipt header only

    // The next item sells: nothing of the refused one was left behind.
    Form1->AddItem("COLA", "1", "", "Y", "Y", 0);
    // Finding the cola at reference 5 proves that the refused item used up no line number.
    EXPECT_DOUBLE_EQ(line(1000, 5)["BD_EXT"].toDouble(), 1.25);
}

TEST_F(SerialsTest, AReservedNumberIsRefusedWithItsText)
{
    start();
    fixture.host().expectForm(QStringLiteral("TwSerial"), [](TForm& f) {
        add(f, "R1");
        EXPECT_EQ(countOf(f), QStringLiteral("0 of 1"));
        EXPECT_TRUE(listOf(f).isEmpty());
        // Enter in the box adds, as a scanner sends it.
        setText(f, QStringLiteral("eSerial"), QStringLiteral("A3"));
        tavro::test::pressKey(tavro::test::control(f, QStringLiteral("eSerial")), VK_RETURN);
        EXPECT_NE(f.ModalResult(), mrNone);
    });
    Form1->AddItem("TV", "1", "", "Y", "Y", 0);
    fixture.host().verify();
    // The first entry is the serial dialog itself, so it is cut off before the refusals are
    // compared.
    EXPECT_EQ(messages().mid(1), QStringList{reserved});
    EXPECT_EQ(soldSerials(), QStringList{"1000/5 TV A3"});
    EXPECT_EQ(stock("R1"), QStringLiteral("Y 0"));
}

TEST_F(SerialsTest, AReturnTakesAnyNumber)
{
    start();
    double ref = 0;
    // One number that is unknown, one reserved and one free in stock: a return takes all three
    // without a message, where a sale would refuse the first two.
    for (const char* number : {"NEW1", "R1", "A1"}) {
        SCOPED_TRACE(number);
        fixture.host().expectForm(QStringLiteral("TwSerial"), [number](TForm& f) {
            EXPECT_EQ(countOf(f), QStringLiteral("0 of 1"));
            // A blank entry is no number at all.
            add(f, QStringLiteral("  "));
            EXPECT_TRUE(listOf(f).isEmpty());
            add(f, QString::fromLatin1(number));
            EXPECT_NE(f.ModalResult(), mrNone);
        });
        Form1->AddItem("TV", "-1", "", "Y", "Y", 0);
        fixture.host().verify();
        ref += 5;
        EXPECT_DOUBLE_EQ(line(1000, ref)["BD_QUAN"].toDouble(), -1);
    }
    // The serial dialogs also appear in the list, so only entries of the message box are picked
    // out, and there must be none.
    EXPECT_EQ(messages().filter("TavroPOS Message"), QStringList());
    EXPECT_EQ(soldSerials(), (QStringList{"1000/5 TV NEW1", "1000/10 TV R1", "1000/15 TV A1"}));
}

TEST_F(SerialsTest, CancelAsksAndNoGoesOnWithTheNumbersKept)
{
    start();
    auto& host = fixture.host();
    host.expectForm(QStringLiteral("TwSerial"), [](TForm& f) {
        add(f, "A1");
        // Each click on bNo opens the cancel question. The two expectations queued below answer it
        // in turn, first no and then yes, so their order decides that the dialog survives the
        // first click.
        clickButton(f, QStringLiteral("bNo"));
        // No: still open, the number kept.
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(listOf(f), QStringList{"A1"});
        clickButton(f, QStringLiteral("bNo"));
    });
    host.expectForm(QStringLiteral("TwMessageYesNo"), mrNo)
        .withText(QStringLiteral("Are you sure that you want to cancel adding this item to the "
                                 "sale?"));
    host.expectForm(QStringLiteral("TwMessageYesNo"), mrYes);
    Form1->AddItem("TV", "3", "", "Y", "Y", 0);
    host.verify();
    EXPECT_EQ(messages().last(), notAdded);
    EXPECT_EQ(rowCount("KRCSBODY"), 0);
    EXPECT_TRUE(soldSerials().isEmpty());
    // A1 was entered and kept in the list, yet the stock row is still free: entering a number
    // reserves nothing until the item is added.
    EXPECT_EQ(stock("A1"), QStringLiteral(" 0"));
    EXPECT_EQ(Form1->eQuan->Text(), QStringLiteral("1"));
}

TEST_F(SerialsTest, AQuantityAsksForItsRoundedCount)
{
    start();
    // Halves go to the even neighbour: 2.5 asks for 2 numbers, while 3.5 asks for 4. A return asks
    // for the size of its quantity, so -2 needs 2.
    for (const auto& [quantity, count] :
         {std::pair{"2.5", "0 of 2"}, std::pair{"3.5", "0 of 4"}, std::pair{"-2", "0 of 2"}}) {
        SCOPED_TRACE(quantity);
        const QString expected = QString::fromLatin1(count);
        fixture.host().expectForm(QStringLiteral("TwSerial"), [expected](TForm& f) {
            EXPECT_EQ(countOf(f), expected);
            // Closing the window takes the same route as the cancel button and raises the same
            // question, answered yes here so that nothing is sold.
            f.Close();
        });
        fixture.host().expectForm(QStringLiteral("TwMessageYesNo"), mrYes);
        Form1->AddItem("TV", QString::fromLatin1(quantity), "", "Y", "Y", 0);
        fixture.host().verify();
    }
    EXPECT_EQ(rowCount("KRCSBODY"), 0);
}

} // namespace
