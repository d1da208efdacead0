// TForm1::Tender: one payment on the running sale, from the checks through the
// tender line, the shift and customer totals to the closing of a paid sale with
// its invoice number and receipt trailer. Terminal layer (sale screen).
#include "terminal/tillbrookunit.h"

#include "platform/db/db_errors.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/vcl_types.h"
#include "terminal/sale/lock_retry.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/tender_rules.h"
#include "terminal/tillbrookdm.h"

#include <cmath>
#include <optional>

using namespace tavro::terminal;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");

// The station's fields of one tender slot.
struct TenderSlot
{
    int number = 1;
    QString desc;
    QString cash;
    QString category;
    double account = 0;
    QString department;
    QString prefill;
    QString checkCheck;
    QString printSign;
};

QString slotField(const char* family, int slot)
{
    return QString::fromLatin1(family) + QString::number(slot);
}

TenderSlot readSlot(TtbTable& station, const QString& code)
{
    QStringList codes;
    for (int i = 1; i <= tenderSlotCount; ++i)
        codes << station.FieldByName(slotField("TN_CODE", i)).AsString();
    TenderSlot slot;
    slot.number = tenderSlotFor(codes, code);
    const int n = slot.number;
    slot.desc = station.FieldByName(slotField("TN_DESC", n)).AsString();
    slot.cash = station.FieldByName(slotField("TN_CASH", n)).AsString();
    slot.category = station.FieldByName(slotField("TN_CAT", n)).AsString();
    slot.account = station.FieldByName(slotField("TN_ACCT", n)).AsFloat();
    slot.department = station.FieldByName(slotField("TN_DEPT", n)).AsString();
    slot.prefill = station.FieldByName(slotField("TN_DFLT", n)).AsString();
    slot.checkCheck = station.FieldByName(slotField("CHECK_CHECK", n)).AsString();
    slot.printSign = station.FieldByName(slotField("PRINT_SIGN", n)).AsString();
    return slot;
}

double headFloat(const char* name)
{
    return dm->tbkrcshead->FieldByName(QString::fromLatin1(name)).AsFloat();
}

void setHead(const char* name, double value)
{
    dm->tbkrcshead->FieldByName(QString::fromLatin1(name)).setAsFloat(value);
}

// After a failed or rolled-back write: pending edits are dropped and the rows
// the tables hold are read again, so the screen shows what the store holds.
void discardPendingWrites(std::initializer_list<TtbTable*> tables)
{
    for (TtbTable* table : tables) {
        if (!table || !table->Active())
            continue;
        table->Cancel();
        try {
            table->Refresh();
        } catch (const std::exception&) {
            // The row is re-read on the next move; nothing more to undo here.
        }
    }
}

} // namespace

// The tax detail lines of the receipt: one per tax code packed in HD_TAX_AUTH.
static QStringList taxDetailLines()
{
    QStringList lines;
    TtbTable& head = locateSaleHeader(saleCore());
    TtbTable& taxes = *dm->tbKRCSTAXS;
    const QString authorities = head.FieldByName(QStringLiteral("HD_TAX_AUTH")).AsString();
    for (int k = 1; k <= taxCodeCount; ++k) {
        const QString code = authorities.mid(2 * k - 2, 2);
        if (!tavro::rtl::FilledBeyondBlanks(code, 2))
            continue;
        if (!taxes.Active() || !taxes.FindKey({code}))
            continue;
        lines << Format(QStringLiteral("%2s %20s %7.2f"),
                        taxes.FieldByName(QStringLiteral("CODE")).AsString(),
                        taxes.FieldByName(QStringLiteral("DESC")).AsString(),
                        head.FieldByName(slotField("HD_TAXES", k)).AsFloat());
    }
    lines << QString();
    return lines;
}

void TForm1::Tender(const QString& Code, const QString& AmountText)
{
    auto refuse = [this](const QString& text, const QString& caption = messageCaption) {
        MessageOk(text, caption);
        eMain->SetFocus();
    };
    const QString invalidAmount = QStringLiteral("The amount that you have tendered is invalid.");
    const QString noCustomer = QStringLiteral(
        "There is no active customer.  An Accounts Receivable tendering can not be made at this "
        "time.");

    tavro::terminal::SaleContext& context = Context();
    const tavro::terminal::TerminalSettings& settings = Settings();
    if (!context.SaleStarted()) {
        refuse(QStringLiteral(
            "You can not perform a tendering at this time.  There is no sale started."));
        return;
    }
    const QString CustomerCode = context.CustomerCode();
    TtbTable& head = locateSaleHeader(Core());
    locateStation(Core());
    TtbTable& body = *dm->tbkrcsbody;
    TtbTable& station = *dm->tbkrcsstat;
    TtbTable& shift = *dm->tbkrcszfil;
    TtbTable& customers = *dm->tbKRARMAIN;

    const QString amountText = Trim(AmountText).isEmpty() ? QStringLiteral("0.00") : AmountText;
    const TenderSlot slot = readSlot(station, Code);

    if (Code == QLatin1String("AR") && CustomerCode.isEmpty()) {
        refuse(noCustomer);
        return;
    }
    double amount = 0;
    if (!TryStrToFloat(Trim(amountText), amount) || !std::isfinite(amount)) {
        refuse(invalidAmount);
        return;
    }
    if (amount == 0) {
        QString caption = QStringLiteral("Balance:")
                          + Format(QStringLiteral("%11.2m"), Round2(headFloat("HD_BAL")))
                          + QStringLiteral(" Enter the tendering amount");
        const QString initial = slot.prefill == QLatin1String("Y")
                                    ? FormatDecimals(headFloat("HD_BAL"), 2)
                                    : QString();
        QString entered;
        TouchpadPrompt(caption, true, initial, entered);
        if (entered.isEmpty())
            return;
        if (!TryStrToFloat(Trim(entered), amount) || !std::isfinite(amount)) {
            refuse(invalidAmount);
            return;
        }
    }
    if (refundNeedsNegativeAmount(headFloat("HD_BAL"), amount)) {
        refuse(QStringLiteral("This sale must be a credit because the balance is less then zero.  "
                              "You must enter a negative tendering amount."));
        return;
    }

    // A charge goes to the sale's own customer, found by key; whatever customer
    // row happens to be current is never charged.
    const QString saleCustomer = Trim(head.FieldByName(QStringLiteral("HD_CODE")).AsString());
    const bool charge = chargesAccount(Code, slot.cash);
    if (charge) {
        if (CustomerCode.isEmpty() || saleCustomer.isEmpty()
            || saleCustomer == QLatin1String("CASH")) {
            refuse(noCustomer);
            return;
        }
        if (!customers.FindKey({saleCustomer})) {
            refuse(QStringLiteral("Customer %1 is not on file.  An Accounts Receivable tendering "
                                  "can not be made at this time.")
                       .arg(saleCustomer));
            return;
        }
    }
    if (slot.cash == QLatin1String("R")
        && overCreditLimit(customers.FieldByName(QStringLiteral("CUR_AR")).AsFloat(),
                           customers.FieldByName(QStringLiteral("OPEN_BAL")).AsFloat(),
                           customers.FieldByName(QStringLiteral("CREDIT")).AsFloat())) {
        refuse(QStringLiteral("The customer is over their credit limit. Please chose another "
                              "tendering."),
               QStringLiteral("Credit Limit"));
        return;
    }
    std::optional<int> copies;
    try {
        copies = extraCopiesFor(slot.category);
    } catch (const EConvertError& e) {
        Application->HandleException(e);
        eMain->SetFocus();
        return;
    }
    if (slot.checkCheck == QLatin1String("C")) {
        // Card authorisation runs through the card dialog; without it a slot that
        // asks for authorisation takes no unauthorised payment.
        refuse(QStringLiteral("Card authorization is not available at this station.  Please "
                              "chose another tendering."));
        return;
    }

    // What the tender will do, known before anything is written.
    const double total = headFloat("HD_TOTAL");
    const double tendered = headFloat("HD_TEND") + amount;
    const double balance = saleBalance(total, tendered);
    const TenderOutcome outcome = tenderOutcome(balance, total);
    const bool closing = outcome != TenderOutcome::Partial;
    const bool hasCustomer
        = tavro::rtl::FilledBeyondBlanks(CustomerCode, 6) && saleCustomer != QLatin1String("CASH");
    if (!locateShift(Core())
        || Trim(shift.FieldByName(QStringLiteral("STN")).AsString())
               != Trim(head.FieldByName(QStringLiteral("HD_STAT")).AsString())) {
        refuse(QStringLiteral("krcszfil"));
        return;
    }
    if (closing && hasCustomer && !charge && !customers.FindKey({saleCustomer})) {
        refuse(QStringLiteral("Customer %1 is not on file.").arg(saleCustomer));
        return;
    }
    // The company row is locked through a view of its own before the writes
    // start, and stays locked until they are committed: the table layer frees a
    // row's lock when it is posted, and another terminal must not read NEXT_AR
    // before this one's increment is committed.
    std::unique_ptr<TtbTable> companyLock;
    if (closing) {
        try {
            companyLock = std::make_unique<TtbTable>();
            companyLock->setSession(&dm->tbkrmninfo->Session());
            companyLock->setDatabaseName(dm->tbkrmninfo->DatabaseName());
            companyLock->setTableName(dm->tbkrmninfo->TableName());
            companyLock->Open();
            companyLock->First();
            if (companyLock->IsEmpty())
                throw EDatabaseError(QStringLiteral("The company record is missing."));
            editWithRetry(*companyLock,
                          QStringLiteral("Company File is locked. Click OK to try again."), 0);
        } catch (const std::exception& e) {
            Application->HandleException(e);
            eMain->SetFocus();
            return;
        }
    }

    QString failedStep; // the plain message of a named step that failed
    double invoiceNumber = 0;
    double change = 0;
    try {
        TtbTransaction transaction(*dm->tbSession1);

        failedStep = QStringLiteral("krcshead 3");
        head.Edit();
        failedStep = QStringLiteral("Error saving KRCSBODY");
        body.Append();
        body.FieldByName(QStringLiteral("BD_TRAN")).setAsFloat(headFloat("HD_TRAN"));
        setHead("HD_REF", headFloat("HD_REF") + lineRefStep);
        body.FieldByName(QStringLiteral("BD_REF")).setAsFloat(headFloat("HD_REF"));
        body.FieldByName(QStringLiteral("BD_SACCT")).setAsFloat(slot.account);
        body.FieldByName(QStringLiteral("BD_SDEPT")).setAsString(slot.department);
        setHead("HD_TEND", tendered);
        setHead("HD_BAL", balance);
        body.FieldByName(QStringLiteral("BD_EXT")).setAsFloat(amount);
        body.FieldByName(QStringLiteral("BD_TYPE")).setAsString(QStringLiteral("T"));
        body.FieldByName(QStringLiteral("BD_TCODE")).setAsString(Code);
        body.FieldByName(QStringLiteral("BD_TDESC")).setAsString(slot.desc);
        body.FieldByName(QStringLiteral("BD_STORE"))
            .setAsString(head.FieldByName(QStringLiteral("HD_STORE")).AsString());
        body.Post();
        failedStep.clear();
        head.Post();

        failedStep = QStringLiteral("krcszfil");
        shift.Edit();
        failedStep = QStringLiteral("Error saving KRCSZFIL");
        TField& slotTotal = shift.FieldByName(slotField("TEND_AMOUNT", slot.number));
        slotTotal.setAsFloat(slotTotal.AsFloat() + amount);
        shift.Post();
        failedStep.clear();

        if (slot.cash == QLatin1String("R")) {
            customers.Edit();
            TField& owed = customers.FieldByName(QStringLiteral("CUR_AR"));
            owed.setAsFloat(owed.AsFloat() + amount);
            customers.Post();
        }

        if (closing) {
            if (outcome == TenderOutcome::SalePaid)
                failedStep = QStringLiteral("krcshead 4");
            head.Edit();
            failedStep.clear();
            change = std::fabs(balance);
            setHead("HD_CHANGE", change);
            setHead("HD_BAL", 0);
            TtbTable& company = *dm->tbkrmninfo;
            company.First();
            company.Edit(); // held by this process through companyLock
            invoiceNumber = company.FieldByName(QStringLiteral("NEXT_AR")).AsFloat();
            setHead("HD_INVNUM", invoiceNumber);
            company.FieldByName(QStringLiteral("NEXT_AR")).setAsFloat(invoiceNumber + 1);
            company.Post();
            head.FieldByName(QStringLiteral("HD_TYPE")).setAsString(QStringLiteral("I"));
            if (outcome == TenderOutcome::SalePaid)
                head.FieldByName(QStringLiteral("HD_PRINTED")).setAsString(QStringLiteral("Y"));
            head.Post();
            PostZTotals();
        }
        transaction.Commit();
    } catch (const std::exception& e) {
        discardPendingWrites({&head, &body, &shift, &customers, dm->tbkrmninfo});
        companyLock.reset();
        if (!failedStep.isEmpty())
            ShowMessage(failedStep);
        else
            Application->HandleException(e);
        eMain->SetFocus();
        return;
    }
    companyLock.reset();
    if (copies)
        context.Sale.ExtraCopies = *copies;

    TStrings& receipt = *RichEdit1->Lines();
    if (slot.printSign == QLatin1String("Y")) {
        receipt.Add(QString());
        receipt.Add(QStringLiteral("Signature  X _________________________"));
        receipt.Add(QString());
    }
    receipt.Add(QString());
    receipt.Add(Format(QStringLiteral("%s  %11.2m"), slot.desc, amount));
    const bool printTax
        = station.FieldByName(QStringLiteral("PRINT_TAX")).AsString() == QLatin1String("Y");
    const double tax = headFloat("HD_TAX");

    // The tax detail, subtotal and tax lines close the receipt of both roads.
    const auto addTaxLines = [&] {
        if (printTax)
            for (const QString& line : taxDetailLines())
                receipt.Add(line);
        receipt.Add(Format(QStringLiteral("Subtotal       %11.2m"), total - tax));
        receipt.Add(Format(QStringLiteral("%-15s%11.2m"), settings.TaxLabel, tax));
    };
    if (closing) {
        lTitle->setFontColor(clLime);
        lBalance->setFontColor(clLime);
        lTitle->setCaption(QStringLiteral("Change"));
        if (outcome == TenderOutcome::SalePaid)
            receipt.Add(QStringLiteral("Invoice # ")
                        + Trim(Format(QStringLiteral("%11.0f"), invoiceNumber)));
        else
            receipt.Add(Format(QStringLiteral("Invoice#%11.0f"), invoiceNumber));
        receipt.Add(QString());
        addTaxLines();
        receipt.Add(Format(QStringLiteral("Total          %11.2m"), total));
        receipt.Add(Format(QStringLiteral("Tendered       %11.2m"), tendered));
        receipt.Add(Format(QStringLiteral("Change         %11.2m"), change));

        const QString notes = Trim(head.FieldByName(QStringLiteral("HD_STAT")).AsString())
                              + QStringLiteral("_Message.txt");
        if (FileExists(notes))
            AddNotesFile(notes);
        FinishSale(true, true);
        PoleDisplay(QStringLiteral("Tendered  ") + Trim(Format(QStringLiteral("%11.2f"), tendered)),
                    QStringLiteral("Change   ") + Trim(Format(QStringLiteral("%11.2f"), change)));
        lBalance->setCaption(Format(QStringLiteral("%11.2m"), change));
        MessageOk(QStringLiteral("Sale is complete. Give customer ")
                      + Format(QStringLiteral("%11.2m"), change) + QStringLiteral(" in change."),
                  QStringLiteral("Sale is Complete"));
        Timer2->setEnabled(true);
        if (settings.ScreenMode != QLatin1String("Y"))
            LoadPanel(QStringLiteral("default.tpp"));
    } else {
        lTitle->setFontColor(clRed);
        lBalance->setFontColor(clRed);
        lTitle->setCaption(QStringLiteral("Balance"));
        receipt.Add(QString());
        addTaxLines();
        if (settings.CCFood) {
            receipt.Add(Format(QStringLiteral("Amount         %11.2m"), total));
            receipt.Add(QStringLiteral("Tip        _______________"));
            receipt.Add(QStringLiteral("Total      _______________"));
        } else {
            receipt.Add(Format(QStringLiteral("Total          %11.2m"), total));
            receipt.Add(Format(QStringLiteral("Tendered       %11.2m"), tendered));
            receipt.Add(Format(QStringLiteral("Balance        %11.2m"), Round2(balance)));
        }
    }

    lBalance->setCaption(Format(QStringLiteral("%11.2m"), closing ? change : Round2(balance)));
    RichEdit1->ScrollToEnd();
    PoleDisplay(Copy(station.FieldByName(QStringLiteral("PD_MESS")).AsString(), 1, 20),
                QStringLiteral(" "));
}
