// One payment on the running sale. Terminal layer (the sale's core).
#include "terminal/sale/sale_tender.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/lock_retry.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_finish.h"
#include "terminal/sale/sale_lines.h"
#include "terminal/sale/sale_recalc.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/sale_tax.h"
#include "terminal/sale/shared_services.h"
#include "terminal/sale/tender_rules.h"
#include "terminal/tillbrookdm.h"

#include <cmath>
#include <optional>

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Takes one payment from its checks to the printed result. Everything that can refuse it,
// including the keypad, the customer and credit tests and the card approval, comes before the
// first write. The outcome is worked out next, and only a closing payment locks the company row
// for an invoice number. The tender line, header, shift and customer changes then go into one
// transaction. Receipt, displays and the finishing of the sale follow the commit, so they show
// only what has been stored.
const QString messageCaption = QStringLiteral("TavroPOS Message");

// The station's fields of one tender slot.
struct TenderSlot
{
    // Picks the numbered station fields to read and also the shift's TEND_AMOUNT field that the
    // payment is added to.
    int number = 1;
    QString desc;
    // "R" makes the tender test the credit limit and add its amount to the customer's CUR_AR.
    QString cash;
    // Read as the number of extra receipt copies; text that does not convert refuses the tender.
    QString category;
    double account = 0;
    QString department;
    // "Y" opens the keypad with the balance already filled in.
    QString prefill;
    // "C" asks for a card approval before the payment is taken.
    QString checkCheck;
    QString printSign;
};

TenderSlot readSlot(const TtbTable& station, const QString& code)
{
    // The slot is chosen from all the codes at once, and every field below is then read with that
    // one number so they belong together.
    QStringList codes;
    for (int i = 1; i <= tenderSlotCount; ++i)
        codes << strAt(station, "TN_CODE", i);
    TenderSlot slot;
    slot.number = tenderSlotFor(codes, code);
    const int n = slot.number;
    slot.desc = strAt(station, "TN_DESC", n);
    slot.cash = strAt(station, "TN_CASH", n);
    slot.category = strAt(station, "TN_CAT", n);
    slot.account = numAt(station, "TN_ACCT", n);
    slot.department = strAt(station, "TN_DEPT", n);
    slot.prefill = strAt(station, "TN_DFLT", n);
    slot.checkCheck = strAt(station, "CHECK_CHECK", n);
    slot.printSign = strAt(station, "PRINT_SIGN", n);
    return slot;
}

// The amount typed, or asked for on the keypad when it is 0; none when the
// tender ends (refused, with its message shown, or the keypad cancelled).
std::optional<double> tenderAmount(SaleCore& core, const QString& amountText,
                                   const TenderSlot& slot, double balance, bool& refused)
{
    const QString invalid = QStringLiteral("The amount that you have tendered is invalid.");
    double amount = 0;
    // An amount beyond what one tender takes, or what a money field holds to the
    // cent, is refused before anything is written.
    if (!TryStrToFloat(Trim(amountText), amount) || !tenderAmountFits(amount)) {
        core.screen().MessageOk(invalid, messageCaption);
        refused = true;
        return std::nullopt;
    }
    // An amount typed with the tender is used as it stands; only zero leads to the keypad.
    if (amount != 0)
        return amount;
    const QString caption = QStringLiteral("Balance:")
                            + Format(QStringLiteral("%11.2m"), Round2(balance))
                            + QStringLiteral(" Enter the tendering amount");
    const QString initial
        = slot.prefill == QLatin1String("Y") ? FormatDecimals(balance, 2) : QString();
    QString entered;
    core.screen().TouchpadPrompt(caption, true, initial, entered);
    // An empty entry is a cancelled keypad: it ends the tender without a message, and `refused`
    // stays false.
    if (entered.isEmpty())
        return std::nullopt;
    // The keypad's text passes the same tests as the typed one, since it has not been checked yet.
    if (!TryStrToFloat(Trim(entered), amount) || !tenderAmountFits(amount)) {
        core.screen().MessageOk(invalid, messageCaption);
        refused = true;
        return std::nullopt;
    }
    return amount;
}

} // namespace

TenderResult Tender(SaleCore& core, const QString& Code, const QString& AmountText)
{
    SaleContext& context = core.context();
    SaleScreen& screen = core.screen();
    const TerminalSettings& settings = core.settings();
    // Shows the reason and yields Refused, so each check below can end the tender in a single
    // return.
    auto refuse = [&screen](const QString& text, const QString& caption = messageCaption) {
        screen.MessageOk(text, caption);
        return TenderResult::Refused;
    };
    const QString noCustomer = QStringLiteral(
        "There is no active customer.  An Accounts Receivable tendering can not be made at this "
        "time.");

    if (!context.SaleStarted())
        return refuse(QStringLiteral(
            "You can not perform a tendering at this time.  There is no sale started."));
    const QString customerCode = context.CustomerCode();
    // Held as a pointer because the header is located again after the prompts and inside the
    // transaction.
    TtbTable* head = &locateSaleHeader(core);
    if (!locateStation(core))
        return refuse(QStringLiteral("The station that you have entered is invalid."));
    TtbTable& body = *dm->tbkrcsbody;
    TtbTable& station = *dm->tbkrcsstat;
    TtbTable& shift = *dm->tbkrcszfil;
    TtbTable& customers = *dm->tbKRARMAIN;

    // Blank text becomes zero, which is what makes the keypad ask for the amount.
    const QString amountText = Trim(AmountText).isEmpty() ? QStringLiteral("0.00") : AmountText;
    // The slot, the tax switch and the greeting are copied now, so the rest of the tender does not
    // depend on where the station table stands.
    const TenderSlot slot = readSlot(station, Code);
    const bool printTax = str(station, "PRINT_TAX") == QLatin1String("Y");
    const QString greeting = Copy(str(station, "PD_MESS"), 1, poleWidth);

    // Turned away before the keypad opens. The fuller customer check further down also covers
    // slots that charge an account under another code.
    if (Code == QLatin1String("AR") && customerCode.isEmpty())
        return refuse(noCustomer);
    bool refused = false;
    const std::optional<double> entered
        = tenderAmount(core, amountText, slot, num(*head, "HD_BAL"), refused);
    if (!entered)
        return TenderResult::Refused;
    const double amount = *entered;
    // Located again after the keypad, so that the balance tested next is read from this sale's
    // row.
    head = &locateSaleHeader(core);
    // A sale that owes the customer money is settled with a negative amount, which then runs
    // through the same sums as a payment.
    if (refundNeedsNegativeAmount(num(*head, "HD_BAL"), amount))
        return refuse(QStringLiteral("This sale must be a credit because the balance is less "
                                     "then zero.  You must enter a negative tendering amount."));

    // A charge goes to the sale's own customer, found by key; whatever customer
    // row happens to be current is never charged.
    const QString saleCustomer = Trim(str(*head, "HD_CODE"));
    const bool charge = chargesAccount(Code, slot.cash);
    if (charge) {
        if (customerCode.isEmpty() || saleCustomer.isEmpty()
            || saleCustomer == QLatin1String("CASH"))
            return refuse(noCustomer);
        if (!findOn(customers, QStringLiteral("CODE"), {saleCustomer}))
            return refuse(QStringLiteral("Customer %1 is not on file.  An Accounts Receivable "
                                         "tendering can not be made at this time.")
                              .arg(saleCustomer));
    }
    // Tests the customer's stored figures before CUR_AR is changed; the amount of this tender is
    // not among them.
    if (slot.cash == QLatin1String("R")
        && overCreditLimit(num(customers, "CUR_AR"), num(customers, "OPEN_BAL"),
                           num(customers, "CREDIT")))
        return refuse(QStringLiteral("The customer is over their credit limit. Please chose "
                                     "another tendering."),
                      QStringLiteral("Credit Limit"));
    std::optional<int> copies;
    // Converted ahead of the writes, so a category that is no number ends the tender with nothing
    // stored. The result is applied only after the commit.
    try {
        copies = extraCopiesFor(slot.category);
    } catch (const EConvertError& e) {
        screen.HandleException(e);
        return TenderResult::Refused;
    }
    // Card authorisation: without an approval the tender takes no payment.
    QString approval; // kept on the tender line, where a later tip reads it
    // The approval text is filled in by the card step and stays empty for slots that need none.
    if (slot.checkCheck == QLatin1String("C") && !screen.AuthoriseCard(amount, approval))
        return TenderResult::Refused;

    // What the tender will do, known before anything is written.
    head = &locateSaleHeader(core);
    const double total = num(*head, "HD_TOTAL");
    // Earlier payments count: on a total of 50.00 with 20.00 already tendered, a further 40.00
    // makes 60.00 tendered and leaves a balance of -10.00, which becomes 10.00 change.
    const double tendered = num(*head, "HD_TEND") + amount;
    const double balance = saleBalance(total, tendered);
    const TenderOutcome outcome = tenderOutcome(balance, total);
    // Every outcome but Partial closes the sale, so a completed refund also takes an invoice
    // number.
    const bool closing = outcome != TenderOutcome::Partial;
    const bool hasCustomer
        = tavro::rtl::FilledBeyondBlanks(customerCode, 6) && saleCustomer != QLatin1String("CASH");
    // The shift row must belong to the header's station, or the payment would be added to another
    // station's totals. Both sides are trimmed so that padding makes no difference.
    if (!locateShift(core) || Trim(str(shift, "STN")) != Trim(str(*head, "HD_STAT")))
        return refuse(QStringLiteral("krcszfil"));
    // A charge has found its customer already; any other closing sale with a named customer must
    // find the row here, before the writes.
    if (closing && hasCustomer && !charge
        && !findOn(customers, QStringLiteral("CODE"), {saleCustomer}))
        return refuse(QStringLiteral("Customer %1 is not on file.").arg(saleCustomer));

    // The company row is locked before the writes start; the lock lasts until
    // they are committed, so no other terminal reads NEXT_AR before this one's
    // increment is committed.
    TtbTable& company = *dm->tbkrmninfo;
    // A partial payment takes no invoice number, so it does not hold up other terminals for the
    // company row.
    if (closing) {
        const bool locked = core.guarded([&company] {
            company.First();
            // Without a company record there is no NEXT_AR to number the sale from, so the tender
            // stops here.
            if (company.IsEmpty())
                throw EDatabaseError(QStringLiteral("The company record is missing."));
            editWithRetry(company, QStringLiteral("Company File is locked. Click OK to try again."),
                          0);
        });
        if (!locked)
            return TenderResult::Refused;
    }

    // Set before a step and cleared after it. The handler shows this text if it is set and the
    // exception itself otherwise.
    QString failedStep; // the plain message of a named step that failed
    double invoiceNumber = 0;
    double change = 0;
    try {
        TtbTransaction transaction(*dm->tbSession1);
        head = &locateSaleHeader(core);

        failedStep = QStringLiteral("krcshead 3");
        // The header stays in edit mode while the line is built, because the two exchange the new
        // reference and the totals.
        head->Edit();
        failedStep = QStringLiteral("Error saving KRCSBODY");
        body.Append();
        setNum(body, "BD_TRAN", num(*head, "HD_TRAN"));
        // The header holds the last reference given out. It is moved on first and then copied to
        // the line, so the tender line gets a number of its own.
        setNum(*head, "HD_REF", num(*head, "HD_REF") + lineRefStep);
        setNum(body, "BD_REF", num(*head, "HD_REF"));
        setNum(body, "BD_SACCT", slot.account);
        setStr(body, "BD_SDEPT", slot.department);
        // Stores the very figures the outcome was decided on, rather than working them out a
        // second time.
        setNum(*head, "HD_TEND", tendered);
        setNum(*head, "HD_BAL", balance);
        setNum(body, "BD_EXT", amount);
        // Type "T" is what the recalculation of the sale looks for when it adds up HD_TEND from
        // the lines.
        setStr(body, "BD_TYPE", QStringLiteral("T"));
        setStr(body, "BD_TCODE", Code);
        setStr(body, "BD_TDESC", slot.desc);
        setStr(body, "BD_STORE", str(*head, "HD_STORE"));
        setStr(body, "BD_TAPRV", approval);
        body.Post();
        // Cleared before the header is posted, so a failure of that post is reported by its own
        // exception.
        failedStep.clear();
        head->Post();

        failedStep = QStringLiteral("krcszfil");
        shift.Edit();
        failedStep = QStringLiteral("Error saving KRCSZFIL");
        // Added to the slot's running amount; a refund's negative amount lowers it.
        addNumAt(shift, "TEND_AMOUNT", slot.number, amount);
        shift.Post();
        failedStep.clear();

        if (slot.cash == QLatin1String("R")) {
            customers.Edit();
            // The account changes in the same transaction as the tender line, so neither is stored
            // without the other.
            addNum(customers, "CUR_AR", amount);
            customers.Post();
        }

        if (closing) {
            // Only a paid sale names this step; with another closing outcome a failure to reopen
            // the header shows the exception.
            if (outcome == TenderOutcome::SalePaid)
                failedStep = QStringLiteral("krcshead 4");
            head->Edit();
            failedStep.clear();
            // Change is kept without a sign and the balance is cleared: -10.00 is stored as
            // HD_CHANGE 10.00 and HD_BAL 0.
            change = std::fabs(balance);
            setNum(*head, "HD_CHANGE", change);
            setNum(*head, "HD_BAL", 0);
            // Read from the row locked above. If NEXT_AR is 1041, this sale becomes invoice 1041
            // and 1042 is stored for the next one.
            invoiceNumber = num(company, "NEXT_AR");
            setNum(*head, "HD_INVNUM", invoiceNumber);
            setNum(company, "NEXT_AR", invoiceNumber + 1);
            company.Post();
            setStr(*head, "HD_TYPE", QStringLiteral("I"));
            if (outcome == TenderOutcome::SalePaid)
                setStr(*head, "HD_PRINTED", QStringLiteral("Y"));
            head->Post();
            // Called once the closed header is posted and before the commit, so a failure here
            // sends the whole tender to the handler.
            PostZTotals(core, context.Tran());
        }
        transaction.Commit();
    } catch (const std::exception& e) {
        // The transaction object is already gone when the handler runs. Tables still in an edit or
        // append are released here, among them the company row, which was put in edit mode before
        // the transaction began.
        discardPendingWrites({head, &body, &shift, &customers, &company});
        if (!failedStep.isEmpty())
            screen.ShowMessage(failedStep);
        else
            screen.HandleException(e);
        return TenderResult::Refused;
    }
    // Set only after the commit, so a tender that failed leaves the sale's copies alone. Without a
    // value the earlier setting stands.
    if (copies)
        context.Sale.ExtraCopies = *copies;

    // The receipt: the tender line, then the tax, subtotal and totals block.
    head = &locateSaleHeader(core);
    const double tax = num(*head, "HD_TAX");
    QStringList receipt;
    if (slot.printSign == QLatin1String("Y"))
        receipt << QString() << QStringLiteral("Signature  X _________________________")
                << QString();
    receipt << QString() << Format(QStringLiteral("%s  %11.2m"), slot.desc, amount);
    // Shared by the partial and the closing receipt. The detail per tax code depends on PRINT_TAX,
    // while the subtotal and tax are printed either way.
    const auto taxLines = [&] {
        QStringList lines;
        if (printTax)
            lines << taxDetailLines(*head) << QString();
        lines << subtotalAndTaxLines(total, tax, settings.TaxLabel);
        return lines;
    };

    if (!closing) {
        screen.ShowBalance(QStringLiteral("Balance"), Round2(balance), BalanceColour::Red);
        receipt << QString() << taxLines();
        // With this setting the slip leaves the tip and the total blank to be filled in by hand,
        // in place of the tendered amount and balance.
        if (settings.CCFood)
            receipt << Format(QStringLiteral("Amount         %11.2m"), total)
                    << QStringLiteral("Tip        _______________")
                    << QStringLiteral("Total      _______________");
        else
            receipt << Format(QStringLiteral("Total          %11.2m"), total)
                    << Format(QStringLiteral("Tendered       %11.2m"), tendered)
                    << Format(QStringLiteral("Balance        %11.2m"), Round2(balance));
        screen.AddReceiptLines(receipt);
        screen.PoleDisplay(greeting, QStringLiteral(" "));
        return TenderResult::Partial;
    }

    // The balance line shows the change at once: a message of the finishing
    // (a printer that is down) never stands over the sale's old balance.
    screen.ShowBalance(QStringLiteral("Change"), change, BalanceColour::Lime);
    // A paid sale prints the number trimmed, as in "Invoice # 1041"; the other closing outcome
    // prints it right-aligned in eleven places.
    if (outcome == TenderOutcome::SalePaid)
        receipt << QStringLiteral("Invoice # ")
                       + Trim(Format(QStringLiteral("%11.0f"), invoiceNumber));
    else
        receipt << Format(QStringLiteral("Invoice#%11.0f"), invoiceNumber);
    receipt << QString() << taxLines() << Format(QStringLiteral("Total          %11.2m"), total)
            << Format(QStringLiteral("Tendered       %11.2m"), tendered)
            << Format(QStringLiteral("Change         %11.2m"), change);
    screen.AddReceiptLines(receipt);

    // The file is named after the station, so station 3 looks for "3_Message.txt"; when there is
    // none, no notes are added.
    const QString notes = Trim(str(*head, "HD_STAT")) + QStringLiteral("_Message.txt");
    if (FileExists(notes))
        AddNotesFile(core, notes);
    // The payment is committed and its receipt lines are in place by now, so nothing in the
    // finishing takes the tender back.
    FinishSale(core, true, true);
    screen.PoleDisplay(
        QStringLiteral("Tendered  ") + Trim(Format(QStringLiteral("%11.2f"), tendered)),
        QStringLiteral("Change   ") + Trim(Format(QStringLiteral("%11.2f"), change)));
    // Puts the change on the balance line again after the finishing, leaving the colour as it is.
    screen.ShowBalance(QStringLiteral("Change"), change, BalanceColour::Unchanged);
    screen.MessageOk(QStringLiteral("Sale is complete. Give customer ")
                         + Format(QStringLiteral("%11.2m"), change) + QStringLiteral(" in change."),
                     QStringLiteral("Sale is Complete"));
    screen.PoleDisplay(greeting, QStringLiteral(" "));
    return TenderResult::Closed;
}

} // namespace tavro::terminal
