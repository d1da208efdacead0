// Tests of department sales through the real sale screen: a department page
// button asks the amount on the keypad and rings it up as an "M" line, after the
// operator, station and department checks, and offers the department's
// follow-on page and choice panel.
#include "platform/vcl/component_io.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "terminal/buttons/page_button_action.h"
#include "terminal/buttons/tavrobutton.h"
#include "terminal/tavropanel.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

#include <QDir>

namespace {

using saletest::rowCount;
using saletest::PageSaleTest;
using saletest::SaleTest;

// press() checks the keypad's caption against this, so another question on the same keypad form is
// not taken for the amount.
const QString amountCaption = QStringLiteral("Enter the Department amount");

class DepartmentSaleTest : public PageSaleTest
{
protected:
    void SetUp() override
    {
        PageSaleTest::SetUp();
        // GEN is taxable and FLWR is not, so the tests can tell the department's own flag from the
        // customer's, which is N for EXEMPT below.
        fixture.addRow("KRCSSLDP",
                       {{"CODE", "GEN"}, {"DESC", "General Merchandise"}, {"TXBL", "Y"}});
        fixture.addRow("KRCSSLDP", {{"CODE", "FLWR"}, {"DESC", "Flowers"}, {"TXBL", "N"}});
        fixture.addRow("KRARMAIN", {{"CODE", "EXEMPT"}, {"NAME", "Exempt"}, {"TXBL", "N"}});
        // Found by the department's code, this row makes the choice panel: DESC is its title and
        // ITEMS1 the item offered.
        fixture.addRow(
            "KRINRECI",
            {{"CODE", "FLWR"}, {"TYPE", "?"}, {"DESC", "Add a vase?"}, {"ITEMS1", "COLA"}});
        // The department button on a page of the sale screen.
        TPanel outer(nullptr, QStringLiteral("Panel2"));
        outer.resize(400, 300);
        auto* surface = new TPanel(&outer, QStringLiteral("TavroPOS_Panel"));
        surface->setAlign(alClient);
        // The order fixes the number given to press(): 0 is GEN, 1 is FLWR and 2 is NOPE. NOPE has
        // no KRCSSLDP row and serves as the unknown department.
        for (const char* code : {"GEN", "FLWR", "NOPE"}) {
            auto* button = new TTavroButton(surface, QString::fromLatin1(code));
            button->SetTavroPOSFunction(tpDepartment);
            button->TavroPOSFunctionValue = QString::fromLatin1(code);
        }
        // Only the written file outlasts SetUp. The panels and buttons are destroyed with the
        // local outer panel, and LoadPanel builds new ones from the file.
        writePage(QDir(pageDir).filePath(QStringLiteral("depts.tpp")), outer);
    }
    void startOnPage(const QString& ini = QString())
    {
        start(ini);
        Form1->LoadPanel(QStringLiteral("depts.tpp"));
        // Drops what was recorded during start-up, so the tests see only their own messages.
        fixture.host().clearRecord();
    }
    // Presses the department button, typing `amount` on the keypad when asked (an
    // empty amount cancels the keypad).
    void press(int button, const std::optional<QString>& amount)
    {
        // No amount means that the press must be refused before the keypad opens, so no form is
        // scripted. An empty string opens the keypad and cancels it.
        if (amount) {
            // The callback keeps its own copy because it runs later, during Click.
            const QString typed = *amount;
            fixture.host()
                .expectForm(QStringLiteral("TwTouchpad"),
                            [typed](TForm& f) {
                                tavro::test::setText(f, QStringLiteral("eValue"), typed);
                                tavro::test::clickButton(f, typed.isEmpty()
                                                                ? QStringLiteral("bPadCancel")
                                                                : QStringLiteral("bOK"));
                            })
                .withCaption(amountCaption);
        }
        // Components of a loaded page are found by their position, not by the names they were
        // written with.
        Form1->findChild<TTavroButton*>(QStringLiteral("vpanel1_comp_%1").arg(button))->Click();
        fixture.host().verify();
    }
    QStringList shownMessages() { return messages().filter(QStringLiteral("TavroPOS Message: ")); }

};

TEST_F(DepartmentSaleTest, AnAmountIsSoldOnTheDepartmentAsALineOfOne)
{
    startOnPage();
    // No sale has been started, so the first amount opens a cash sale.
    press(0, QStringLiteral("12.50"));
    EXPECT_EQ(shownMessages(), QStringList());
    ASSERT_TRUE(Form1->Context().SaleStarted());
    EXPECT_EQ(header(1000)["HD_CODE"], "CASH");
    // Line numbers go up in fives: the first line is 5 and the second is 10.
    const QVariantMap sold = line(1000, 5);
    EXPECT_EQ(sold["BD_TYPE"], "M");
    EXPECT_EQ(sold["BD_ITEM"], "GEN");
    EXPECT_DOUBLE_EQ(sold["BD_QUAN"].toDouble(), 1);
    EXPECT_DOUBLE_EQ(sold["BD_EXT"].toDouble(), 12.50);
    // Skips the eight receipt lines printed before the first item.
    EXPECT_EQ(receipt().mid(8),
              (QStringList{"GEN                       $12.50", "General Merchandise"}));
    EXPECT_EQ(Form1->eQuan->Text(), QStringLiteral("1.00"));
    EXPECT_EQ(Form1->lTitle->Caption(), QStringLiteral("Balance:"));
    EXPECT_EQ(Form1->lBalance->Caption().trimmed(), QStringLiteral("$12.50"));
    // The stock is not touched: the line names no item.
    EXPECT_DOUBLE_EQ(item("COLA")["ONHAND"].toDouble(), 10);

    // A negative amount gives a negative line.
    press(0, QStringLiteral("-2"));
    EXPECT_DOUBLE_EQ(line(1000, 10)["BD_EXT"].toDouble(), -2);
    // 12.50 - 2 = 10.50: the negative line lowers the total.
    EXPECT_DOUBLE_EQ(header(1000)["HD_TOTAL"].toDouble(), 10.50);
}

TEST_F(DepartmentSaleTest, RefusalsLeaveTheSaleAsItWas)
{
    // The unknown department is refused without a keypad, so its check comes before the amount is
    // asked.
    const struct
    {
        const char* name;
        int button;
        std::optional<QString> amount;
        const char* message;
    } cases[] = {
        {"UnknownDepartment", 2, std::nullopt, "The Department that you entered was not found."},
        {"AmountCancelled", 0, QStringLiteral(""), "You have entered an invalid amount."},
    };
    startOnPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.button, c.amount);
        EXPECT_EQ(shownMessages(),
                  QStringList{"TavroPOS Message: " + QString::fromLatin1(c.message)});
        EXPECT_FALSE(Form1->Context().SaleStarted());
    }
    // A station of blanks counts as none logged in.
    Form1->eStat->setText(QStringLiteral("   "));
    press(0, std::nullopt);
    EXPECT_EQ(shownMessages(), QStringList{"TavroPOS Message: You can not add a Department because "
                                           "there is no station logged in."});
    // The station is still blank here, yet the message is about the operator, so the operator is
    // checked first.
    Form1->Context().clearOperator();
    press(0, std::nullopt);
    EXPECT_EQ(shownMessages(), QStringList{"TavroPOS Message: You can not add a Department because "
                                           "there is no operator logged in."});
    // None of the refusals may leave a header or a line behind.
    EXPECT_EQ(rowCount("KRCSBODY"), 0);
    EXPECT_EQ(rowCount("KRCSHEAD"), 0);
}

TEST_F(DepartmentSaleTest, ATaxableDepartmentIsTaxedWithItsLine)
{
    // The rate is a percentage: 10% of 12.50 + 3 = 15.50 is 1.55, which makes the total 17.05. The
    // tax is on the header after each line, without waiting for the sale to end.
    fixture.addRow("KRCSTAXS", {{"CODE", "ST"}, {"DESC", "State"}, {"RATE", 10.0}});
    startOnPage();
    press(0, QStringLiteral("12.50"));
    press(0, QStringLiteral("3"));
    const QVariantMap head = header(1000);
    // Compared with a tolerance because these decimal amounts are not exact in binary.
    EXPECT_NEAR(head["HD_TAX"].toDouble(), 1.55, 1e-9);
    EXPECT_NEAR(head["HD_TAXES1"].toDouble(), 1.55, 1e-9);
    EXPECT_NEAR(head["HD_TOTAL"].toDouble(), 17.05, 1e-9);
    EXPECT_NEAR(head["HD_BAL"].toDouble(), 17.05, 1e-9);
    EXPECT_EQ(Form1->lBalance->Caption().trimmed(), QStringLiteral("$17.05"));
}

TEST_F(DepartmentSaleTest, AnUntaxedCustomerBooksATaxableDepartmentUntaxed)
{
    startOnPage();
    // The customer must be on the sale before the department is pressed, since the line takes its
    // tax flag when it is booked. N from the customer wins over the department's Y.
    ASSERT_TRUE(Form1->StartSale(QStringLiteral("EXEMPT")));
    press(0, QStringLiteral("5"));
    EXPECT_EQ(line(1000, 5)["BD_TXBL"], "N");
    EXPECT_DOUBLE_EQ(header(1000)["HD_NONTXBL"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(header(1000)["HD_TXBL"].toDouble(), 0);
}

TEST_F(DepartmentSaleTest, TheDepartmentsChoicePanelLinksItsPicksToTheLine)
{
    startOnPage();
    // One click opens the keypad and then the choice panel, so both are scripted before it.
    // press() cannot be used, as it clicks right after queueing the keypad.
    fixture.host()
        .expectForm(QStringLiteral("TwTouchpad"),
                    [](TForm& f) {
                        tavro::test::setText(f, QStringLiteral("eValue"), QStringLiteral("20"));
                        tavro::test::clickButton(f, QStringLiteral("bOK"));
                    })
        .withCaption(amountCaption);
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"), [](TForm& f) {
        EXPECT_EQ(f.findChild<TLabel*>(QStringLiteral("lTitle"))->Caption(),
                  QStringLiteral("Add a vase?"));
        // Only direct children are counted, and the single button is the one item named in the
        // KRINRECI row.
        const auto buttons = f.findChildren<TTavroButton*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.first()->Caption(), QStringLiteral("Cola 12oz"));
        buttons.first()->Click();
    });
    Form1->findChild<TTavroButton*>(QStringLiteral("vpanel1_comp_1"))->Click();
    fixture.host().verify();
    EXPECT_EQ(line(1000, 5)["BD_ITEM"], "FLWR");
    EXPECT_EQ(line(1000, 5)["BD_TXBL"], "N");
    EXPECT_EQ(line(1000, 10)["BD_ITEM"], "COLA");
    // The picked item's line holds the number of the department line it belongs to, which is 5.
    EXPECT_DOUBLE_EQ(line(1000, 10)["BD_SHIPPED2"].toDouble(), 5);
    EXPECT_EQ(Form1->Context().Sale.LineCount, 2);
}

} // namespace
