// The sale screen's payment on account (function code PA): the customer from
// the customer lookup, the payment from its form, the card dialog when the
// payment's slot asks for authorisation, then the core stores the payment and
// its receipt is printed. Terminal layer.
#include "terminal/function_codes.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/field_access.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/calc_edit.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/dialogs/creditcard.h"
#include "terminal/dialogs/krarmpay_form.h"
#include "terminal/dialogs/twcustlookup.h"
#include "terminal/sale/function_table.h"
#include "terminal/sale/payment_on_account.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/tender_rules.h"
#include "terminal/tillbrookdm.h"

using namespace tavro::terminal;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

} // namespace

void TForm1::PaymentOnAccount()
{
    if (!wCustLookup || !krarmpay || !wCreditCard || !dm)
        return;
    wCustLookup->prepareSearch();
    if (wCustLookup->ShowModal() != mrOk || wCustLookup->ChosenCode.isEmpty())
        return;
    const QString customer = wCustLookup->ChosenCode;
    krarmpay->PreparePayment(customer);
    if (krarmpay->ShowModal() != mrOk)
        return;
    // The customer box is not shown: its boxes show the header the sale tables
    // stand on, and the payment's header is written only at the end.
    const auto clearScreen = [this] {
        Context().finishSale();
        RichEdit1->Lines()->Clear();
        gbCust->Hide();
        gbSale->Hide();
    };

    PaymentEntry entry;
    entry.customer = customer;
    entry.tenderCode = Copy(krarmpay->cxComboBox1->Text(), 1, 2);
    entry.amount = krarmpay->cxCurrencyEdit1->Value();
    entry.checkNumber = krarmpay->cxTextEdit1->Text();
    entry.description = krarmpay->cxTextEdit2->Text();
    entry.approval = krarmpay->cxTextEdit3->Text();
    if (!tenderAmountFits(entry.amount)) {
        // As a tender: an amount no money field prints whole is refused.
        MessageOk(QStringLiteral("The amount that you have entered is invalid.  Payment on account "
                                 "was not processed."),
                  messageCaption);
        clearScreen();
        eMain->SetFocus();
        return;
    }
    if (entry.tenderCode.isEmpty()) {
        // A blank type would match a blank slot: the payment needs a type.
        MessageOk(QStringLiteral("Choose the payment type.  Payment on account was not processed."),
                  messageCaption);
        clearScreen();
        eMain->SetFocus();
        return;
    }
    PaymentSlots used;
    bool askCard = false;
    bool signature = false;
    try {
        used = paymentSlots(Core(), entry.tenderCode);
        if (used.receivable != 0) {
            askCard = paymentAsksForCard(Core(), used.payment);
            signature = tavro::db::strAt(*dm->tbkrcsstat, "PRINT_SIGN", used.payment)
                        == QLatin1String("Y");
        }
    } catch (const std::exception& e) {
        HandleException(e);
        clearScreen();
        return;
    }
    if (used.receivable == 0) {
        MessageOk(QStringLiteral("There is no accounts receivable type setup in your tendering "
                                 "codes. Press any key."),
                  messageCaption);
        clearScreen();
        return;
    }
    if (askCard) {
        wCreditCard->Prepare(paymentCardAuthorisation(Core(), entry));
        wCreditCard->ShowModal();
        if (!wCreditCard->Approved) {
            MessageOk(QStringLiteral("Payment on account was not processed."), messageCaption);
            clearScreen();
            eMain->SetFocus();
            return;
        }
        // The card's own approval is the one the payment lines keep.
        entry.approval = wCreditCard->ApprovalText;
    }

    PaymentPosted posted;
    try {
        posted = postPayment(Core(), entry, used);
    } catch (const std::exception& e) {
        HandleException(e);
        if (askCard)
            MessageOk(QStringLiteral("The card was approved (Approval: %1), but the payment could "
                                     "not be stored.  Nothing of it was kept; void the card "
                                     "payment in the card program or take the payment again.")
                          .arg(entry.approval),
                      messageCaption);
        clearScreen();
        return;
    }
    RichEdit1->Lines()->Clear();
    AddReceiptLines(paymentReceipt(Core(), entry, posted, signature));
    try {
        const QStringList receipt = ReceiptLines();
        for (int copy = 0; copy < Settings().PAReceipts; ++copy)
            PrintLines(receipt, Settings().PrinterName);
    } catch (const std::exception& e) {
        // The payment is stored; only its receipt is missing.
        HandleException(e);
    }
    clearScreen();
}

namespace tavro::terminal {

void addPaymentOnAccountFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(
        QStringLiteral("PA"), FunctionNeeds::NoSale,
        [&form](const QString&) { form.PaymentOnAccount(); },
        QStringLiteral("There is a sale started.  Complete the transaction and then close."));
}

} // namespace tavro::terminal
