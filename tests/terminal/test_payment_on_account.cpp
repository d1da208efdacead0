// Payments on account through the real forms: the customer lookup, the payment
// form and, for a card slot, the card dialog answered by the simulator. Checks
// the header of type "A" with both numbers, the two tender lines, the shift
// totals, the invoice row, the customer's balance and the printed receipt.
#include "tests/terminal/card_fixture.h"

#include "platform/vcl/calc_edit.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/incremental_search.h"
#include "platform/vcl/label.h"
#include "platform/vcl/timer.h"
#include "terminal/dialogs/creditcard.h"
#include "terminal/dialogs/krarmpay_form.h"
#include "terminal/dialogs/twcustlookup.h"
#include "platform/db/fault_injector.h"
#include "tests/support/gui/gui_actions.h"

using namespace tavro::test;

namespace {

class PaymentOnAccountTest : public cardtest::CardTest
{
protected:
    void SetUp() override
    {
        cardtest::CardTest::SetUp();
        fixture.addRow("KRARMAIN", {{"CODE", "SMITH"},
                                    {"NAME", "Margaret Smith"},
                                    {"ADD1", "42 Quarry Road"},
                                    {"CITY", "Port Ellery"},
                                    {"STATE", "ME"},
                                    {"ZIP", "04090"},
                                    {"TERMS", 30},
                                    {"INT_RATE", 12},
                                    {"OPEN_BAL", 100.0},
                                    {"CUR_AR", 25.5}});
    }
    // Station S1: cash in slot 1, card in 3, account in 4 (`withAccount`).
    void station(bool withAccount = true)
    {
        TtbTable stat;
        stat.setTableName("KRCSSTAT");
        stat.setIndexFieldNames("CODE");
        stat.Open();
        ASSERT_TRUE(stat.FindKey({"S1"}));
        TtbTable zfil;
        zfil.setTableName("KRCSZFIL");
        zfil.setIndexFieldNames("STN");
        zfil.Open();
        ASSERT_TRUE(zfil.FindKey({"S1"}));
        stat.Edit();
        zfil.Edit();
        const auto slot = [&](int n, const char* code, const char* desc, const char* cash,
                              double account, const char* check, const char* sign) {
            const QString i = QString::number(n);
            stat.FieldByName("TN_CODE" + i).setAsString(code);
            stat.FieldByName("TN_DESC" + i).setAsString(desc);
            stat.FieldByName("TN_CASH" + i).setAsString(cash);
            stat.FieldByName("TN_ACCT" + i).setAsFloat(account);
            stat.FieldByName("TN_DEPT" + i).setAsString("100");
            stat.FieldByName("CHECK_CHECK" + i).setAsString(check);
            stat.FieldByName("PRINT_SIGN" + i).setAsString(sign);
            zfil.FieldByName("TEND_TYPE" + i).setAsString(code);
            zfil.FieldByName("TEND_DESC" + i).setAsString(desc);
            zfil.FieldByName("TEND_CASH" + i).setAsString(cash);
        };
        slot(1, "CS", "Cash", "Y", 1000, "", "");
        slot(3, "CC", "Credit Card", "N", 1020, "C", "Y");
        if (withAccount)
            slot(4, "AR", "On Account", "R", 1200, "", "");
        stat.Post();
        zfil.Post();
    }
    void startStation(const QString& extra = QString())
    {
        startWithCards(extra);
        ASSERT_TRUE(Form1->ValidStation(QStringLiteral("S1")));
    }
    // PaymentOnAccount with the lookup and the form answered.
    void pay(const QString& type, double amount, const QString& description = QString(),
             const std::function<void()>& more = {})
    {
        fixture.host().expectForm(QStringLiteral("TwCustLookup"), [](TForm& form) {
            auto& lookup = static_cast<TwCustLookup&>(form);
            typeText(lookup.wwIncrementalSearch1, QStringLiteral("SMITH"));
            clickButton(form, QStringLiteral("dxButton1"));
        });
        fixture.host().expectForm(QStringLiteral("Twkrarmpay"), [=](TForm& form) {
            auto& f = static_cast<Twkrarmpay&>(form);
            EXPECT_EQ(f.lCode->Caption(), QStringLiteral("SMITH"));
            EXPECT_EQ(f.lBalance->Caption(), QStringLiteral("$125.50"));
            QStringList types;
            for (int i = 0; i < f.cxComboBox1->Items()->Count(); ++i)
                types << f.cxComboBox1->Items()->Strings(i);
            EXPECT_EQ(types.value(0), QStringLiteral("CS - Cash"));
            f.cxComboBox1->setItemIndex(f.cxComboBox1->findText(type));
            f.cxCurrencyEdit1->setValue(amount);
            setText(form, QStringLiteral("cxTextEdit1"), QStringLiteral("1234"));
            setText(form, QStringLiteral("cxTextEdit2"), description);
            clickButton(form, QStringLiteral("bYes"));
        });
        if (more)
            more();
        Form1->PaymentOnAccount();
        fixture.host().verify();
    }
    void expectCard(bool operate = true)
    {
        fixture.host().expectForm(QStringLiteral("TwCreditCard"), [operate](TForm& form) {
            auto& cc = static_cast<TwCreditCard&>(form);
            setText(form, QStringLiteral("eCC"), QStringLiteral("4111111111111111"));
            setText(form, QStringLiteral("eMonth"), QStringLiteral("12"));
            setText(form, QStringLiteral("eYear"), QStringLiteral("25"));
            clickButton(form, QStringLiteral("dxButton1"));
            for (int i = 0; operate && cc.Timer1->Enabled() && i < 500; ++i) {
                QThread::msleep(10);
                cc.Timer1Timer();
            }
            if (!cc.ModalCloseAccepted() && !cc.Approved)
                clickButton(form, QStringLiteral("dxButton2"));
        });
    }
    QVariantMap company()
    {
        TtbTable t;
        t.setTableName("KRMNINFO");
        t.Open();
        t.First();
        QVariantMap row;
        for (TField* f : t.Fields())
            row.insert(f->FieldName(), f->Value());
        return row;
    }
    // The lines of print job `n`.
    QStringList printed(int n = 0)
    {
        const QByteArray data = fixture.spooler().jobs().value(n).data;
        return QString::fromLatin1(data).split(QStringLiteral("\r\n"));
    }
    QVariantMap shift() { return saletest::storedRow("KRCSZFIL", "STN", {"S1"}); }
    QVariantMap customer() { return saletest::storedRow("KRARMAIN", "CODE", {"SMITH"}); }
    QVariantMap invoice(double number)
    {
        return saletest::storedRow("KRARINVS", "INV_NUM", {number});
    }
};

TEST_F(PaymentOnAccountTest, ACashPaymentStoresTheWholeTransaction)
{
    station();
    startStation();
    const double tran = company()["NEXT_CSTRAN"].toDouble();
    const double invoiceNumber = company()["NEXT_AR"].toDouble();
    pay(QStringLiteral("CS - Cash"), 50.00);

    const QVariantMap head = header(tran);
    ASSERT_FALSE(head.isEmpty());
    EXPECT_EQ(head["HD_TYPE"].toString(), QStringLiteral("A"));
    EXPECT_EQ(head["HD_CODE"].toString(), QStringLiteral("SMITH"));
    EXPECT_EQ(head["HD_DESC"].toString(), QStringLiteral("Payment "));
    EXPECT_EQ(head["HD_OPER"].toString(), QStringLiteral("OP1"));
    EXPECT_EQ(head["HD_STAT"].toString(), QStringLiteral("S1"));
    EXPECT_EQ(head["HD_ORDNUM"].toString(), QStringLiteral("1234"));
    EXPECT_DOUBLE_EQ(head["HD_TOTAL"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(head["HD_INVNUM"].toDouble(), invoiceNumber);
    EXPECT_EQ(head["HD_DATE"].toDate(), QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(company()["NEXT_CSTRAN"].toDouble(), tran + 1);
    EXPECT_DOUBLE_EQ(company()["NEXT_AR"].toDouble(), invoiceNumber + 1);

    const QVariantMap paid = line(tran, 5);
    EXPECT_EQ(paid["BD_TYPE"].toString(), QStringLiteral("T"));
    EXPECT_EQ(paid["BD_TCODE"].toString(), QStringLiteral("CS"));
    EXPECT_EQ(paid["BD_TDESC"].toString(), QStringLiteral("Cash"));
    EXPECT_DOUBLE_EQ(paid["BD_SACCT"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(paid["BD_EXT"].toDouble(), 50);
    EXPECT_EQ(paid["BD_PRINTED"].toString(), QStringLiteral("Y"));
    const QVariantMap owed = line(tran, 10);
    EXPECT_EQ(owed["BD_TCODE"].toString(), QStringLiteral("AR"));
    EXPECT_EQ(owed["BD_TDESC"].toString(), QStringLiteral("On Account"));
    EXPECT_DOUBLE_EQ(owed["BD_SACCT"].toDouble(), 1200);
    EXPECT_DOUBLE_EQ(owed["BD_EXT"].toDouble(), -50);

    EXPECT_DOUBLE_EQ(shift()["TEND_AMOUNT1"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(shift()["CASH_TOTAL"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(shift()["TEND_AMOUNT4"].toDouble(), -50);

    const QVariantMap inv = invoice(invoiceNumber);
    ASSERT_FALSE(inv.isEmpty());
    EXPECT_EQ(inv["INV_TYPE"].toString(), QStringLiteral("C"));
    EXPECT_EQ(inv["INV_CODE"].toString(), QStringLiteral("SMITH"));
    EXPECT_DOUBLE_EQ(inv["INV_DISC_AMT"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(inv["INV_DBAL"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(inv["INV_ACCT_NUM"].toDouble(), 1200);
    EXPECT_EQ(inv["INV_OTH_NUM"].toString(), QString::number(tran, 'f', 0));
    EXPECT_EQ(inv["INV_INT"].toString(), QStringLiteral("1"));
    EXPECT_EQ(inv["INV_TERMS"].toInt(), 30);
    EXPECT_EQ(inv["INV_POSTED"].toString(), QStringLiteral("Y"));
    EXPECT_TRUE(inv["INV_DESC"].toString().isEmpty());

    EXPECT_DOUBLE_EQ(customer()["OPEN_BAL"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(customer()["NUM_OPEN"].toDouble(), 1);
    EXPECT_EQ(customer()["LPD"].toDate(), QDate(2024, 3, 15));

    ASSERT_EQ(fixture.spooler().jobs().size(), 1);
    const QStringList printed = this->printed();
    EXPECT_TRUE(printed.contains(QStringLiteral("Code: SMITH")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Previous Balance      100.00")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Payment Amount         50.00")));
    EXPECT_TRUE(printed.contains(QStringLiteral("New Balance            50.00")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Payment Desc ")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Check Number 1234")));
    EXPECT_FALSE(printed.contains(QStringLiteral("Signature  X _________________________")));
    EXPECT_EQ(receipt(), QStringList());
    EXPECT_FALSE(Form1->Context().SaleStarted());
}

TEST_F(PaymentOnAccountTest, ACardPaymentIsAuthorisedAndKeepsTheApproval)
{
    station();
    startStation(QStringLiteral("Food=1"));
    const double tran = company()["NEXT_CSTRAN"].toDouble();
    const cardtest::Simulator simulator(ccDir, {});
    pay(QStringLiteral("CC - Credit Card"), 50.00, QStringLiteral("March"),
        [this] { expectCard(); });
    EXPECT_EQ(header(tran)["HD_TYPE"].toString(), QStringLiteral("A"));
    EXPECT_EQ(header(tran)["HD_DESC"].toString(), QStringLiteral("March"));
    EXPECT_EQ(line(tran, 5)["BD_TCODE"].toString(), QStringLiteral("CC"));
    EXPECT_EQ(line(tran, 5)["BD_TAPRV"].toString(), QStringLiteral("000001"));
    EXPECT_EQ(line(tran, 10)["BD_TAPRV"].toString(), QStringLiteral("000001"));
    EXPECT_DOUBLE_EQ(shift()["TEND_AMOUNT3"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(shift()["CASH_TOTAL"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(customer()["OPEN_BAL"].toDouble(), 50);
    // A payment keeps no pre-authorisation for a tip.
    EXPECT_EQ(saletest::rowCount("KRCSTIPS"), 0);
    const QStringList printed = this->printed();
    EXPECT_TRUE(printed.contains(QStringLiteral("Approval     000001")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Signature  X _________________________")));
    EXPECT_FALSE(printed.join('\n').contains(QStringLiteral("4111111111111111")));
}

TEST_F(PaymentOnAccountTest, ADeclinedCardChangesNothing)
{
    station();
    startStation();
    const QVariantMap before = company();
    const cardtest::Simulator simulator(ccDir, {});
    pay(QStringLiteral("CC - Credit Card"), 150.00, QString(), [this] { expectCard(); });
    EXPECT_TRUE(messages().join('\n').contains(
        QStringLiteral("TavroPOS Message: Payment on account was not processed.")));
    EXPECT_EQ(company()["NEXT_CSTRAN"], before["NEXT_CSTRAN"]);
    EXPECT_EQ(company()["NEXT_AR"], before["NEXT_AR"]);
    EXPECT_EQ(saletest::rowCount("KRARINVS"), 0);
    EXPECT_DOUBLE_EQ(customer()["OPEN_BAL"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(shift()["TEND_AMOUNT3"].toDouble(), 0);
    EXPECT_TRUE(fixture.spooler().jobs().isEmpty());
}

TEST_F(PaymentOnAccountTest, ANegativeAmountChargesTheCustomer)
{
    station();
    startStation(QStringLiteral("[Printing]\nNumberofPAReceipts=2"));
    const double invoiceNumber = company()["NEXT_AR"].toDouble();
    pay(QStringLiteral("CS - Cash"), -20.00);
    EXPECT_EQ(invoice(invoiceNumber)["INV_TYPE"].toString(), QStringLiteral("I"));
    EXPECT_DOUBLE_EQ(invoice(invoiceNumber)["INV_DISC_AMT"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(customer()["OPEN_BAL"].toDouble(), 120);
    ASSERT_EQ(fixture.spooler().jobs().size(), 2);
    EXPECT_EQ(fixture.spooler().jobs()[0].data, fixture.spooler().jobs()[1].data);
}

TEST_F(PaymentOnAccountTest, AStationWithoutAnAccountSlotRefusesEveryPayment)
{
    station(false);
    startStation();
    pay(QStringLiteral("CS - Cash"), 50.00);
    EXPECT_TRUE(messages().join('\n').contains(
        QStringLiteral("There is no accounts receivable type setup in your tendering codes. "
                       "Press any key.")));
    EXPECT_EQ(saletest::rowCount("KRCSHEAD"), 0);
    EXPECT_DOUBLE_EQ(customer()["OPEN_BAL"].toDouble(), 100);
}

TEST_F(PaymentOnAccountTest, AnAmountBeyondWhatATenderTakesIsRefused)
{
    station();
    startStation();
    pay(QStringLiteral("CS - Cash"), 100000000.00);
    EXPECT_TRUE(messages().join('\n').contains(
        QStringLiteral("The amount that you have entered is invalid.  Payment on account was not "
                       "processed.")));
    EXPECT_EQ(saletest::rowCount("KRCSHEAD"), 0);
    EXPECT_EQ(saletest::rowCount("KRARINVS"), 0);
    EXPECT_DOUBLE_EQ(customer()["OPEN_BAL"].toDouble(), 100);
    EXPECT_TRUE(fixture.spooler().jobs().isEmpty());
}

TEST_F(PaymentOnAccountTest, AFailingWriteKeepsNothingOfThePayment)
{
    station();
    startStation();
    // The store exactly as before the payment, or exactly as after it.
    const auto state = [this] {
        return QVariantList{saletest::rowCount("KRCSHEAD"), saletest::rowCount("KRCSBODY"),
                            saletest::rowCount("KRARINVS"), company()["NEXT_CSTRAN"],
                            company()["NEXT_AR"],           customer()["OPEN_BAL"],
                            customer()["NUM_OPEN"],         shift()["TEND_AMOUNT1"],
                            shift()["TEND_AMOUNT4"]};
    };
    const QVariantList before = state();
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        tavro::db::FaultInjector::setFailAfter(n);
        pay(QStringLiteral("CS - Cash"), 50.00);
        const bool fired = tavro::db::FaultInjector::fired();
        tavro::db::FaultInjector::reset();
        if (!fired) {
            EXPECT_EQ(state(), (QVariantList{1, 2, 1, 1001.0, 1.0, 50.0, 1.0, 50.0, -50.0}));
            break;
        }
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(fixture.spooler().jobs().isEmpty());
        ASSERT_LT(n, 50);
    }
}

} // namespace
