// AddItem: sells one item on the running sale (starting one when none runs):
// the checks, the sale line, the header totals, the receipt lines, the item's
// and the store's stock and period totals, the pole and kitchen displays.
// Terminal layer (TForm1's sale section).
#include "terminal/tillbrookunit.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/sale/lock_retry.h"
#include "terminal/period_totals.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/sale_pending.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"

#include <QColor>

using namespace tavro::terminal;
using namespace tavro::db;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");
const QString headerLocked
    = QStringLiteral("Sales Header record is locked. Click OK to try again.");
const QString itemLocked = QStringLiteral("Inventory record is locked. Click OK to try again.");
const QString storeLocked = QStringLiteral("Store File is locked. Click OK to try again.");
constexpr int quietTries = 5;

// Runs one edit-and-post that the flow does not retry: a failure shows `text`
// as a plain message and the flow goes on.
template<class Body> void tryOrSay(const QString& text, Body body)
{
    try {
        body();
    } catch (const Exception&) {
        ShowMessage(text);
    }
}

// Back to the stored row after a failed write: the pending change is dropped
// (its record lock released) and what memory holds is read again.
void restore(TtbTable* table) noexcept
{
    try {
        if (table->State() == dsEdit || table->State() == dsInsert)
            table->Cancel();
        else if (table->Active())
            table->Refresh();
    } catch (...) {
        // The failure being reported already says the item was not added.
    }
}

} // namespace

void TForm1::AddItem(const QString& Code, const QString& Quantity, const QString& PriceText,
                     const QString& UsePrice, const QString& PrintLine, double ParentRef)
{
    SaleCore& core = Core();
    SaleContext& context = Context();
    const TerminalSettings& settings = Settings();
    auto progress = [&core](const QString& text) { core.progress(text); };
    TtbTable* head = dm->tbkrcshead;
    TtbTable* body = dm->tbkrcsbody;
    TtbTable* item = dm->tbkrinmain;
    TtbTable* stor = dm->tbkrinstor;
    TtbTable* stat = dm->tbkrcsstat;

    // The operator who sells is the accepted one, found by its code.
    if (!locateOperator(core)) {
        eOper->SetFocus();
        MessageOk(QStringLiteral("Invalid operator code to start a sale."), messageCaption);
        return;
    }
    if (!context.SaleStarted()) {
        progress(QStringLiteral("Starting Sale"));
        if (!StartSale(QStringLiteral("CASH")))
            return;
    }
    locateSaleHeader(core);
    locateStation(core);
    const double MaxQuantity = core.MaxQuantity;

    double typed = 0;
    const bool quantityIsNumber = TryStrToFloat(Quantity, typed);
    if (quantityIsNumber && typed > MaxQuantity && MaxQuantity != 0) {
        MessageOk(QStringLiteral("You have tried to sell to many items."), messageCaption);
        return;
    }

    progress(QStringLiteral("setting to item code index"));
    item->setIndexFieldNames(QStringLiteral("CODE"));
    progress(QStringLiteral("finding inventory item ") + Code);
    const QString upperCode = UpperCase(Code);
    if (!item->FindKey({upperCode})) {
        if (const std::optional<LabelItem> label = RandomWeightLabel(settings, Code)) {
            AddItem(label->code, label->quantity, label->priceText, QStringLiteral("Y"),
                    QStringLiteral("Y"), 0);
            return;
        }
        if (settings.CrossReference) {
            const QString realCode = tavro::terminal::FindCrossReference(core, Code);
            if (!realCode.isEmpty()) {
                AddItem(realCode, Quantity, PriceText, QStringLiteral("Y"), QStringLiteral("Y"), 0);
                return;
            }
        }
        MessageOk(QStringLiteral("The item code that you entered was not found."), messageCaption);
        eMain->SetFocus();
        return;
    }

    progress(QStringLiteral("Finding Store Record"));
    const QString saleStore = str(*head, "HD_STORE");
    if (!stor->FindKey({upperCode, saleStore})) {
        MessageOk(QStringLiteral("The item code:") + Code
                      + QStringLiteral(" that you entered was not found for this store:")
                      + saleStore,
                  messageCaption);
        eMain->SetFocus();
        return;
    }

    const QString itemType = str(*item, "TYPE");
    const bool serialItem = itemType == QLatin1String("S");
    const bool weighedItem = str(*item, "UOM").startsWith(QLatin1Char('#'));
    // Serial and weighed items convert the quantity again; a text that does not
    // convert is refused here, before a line exists.
    if ((serialItem || weighedItem) && !quantityIsNumber) {
        try {
            StrToFloat(Quantity);
        } catch (const EConvertError& e) {
            MessageOk(e.Message(), messageCaption);
        }
        eMain->SetFocus();
        return;
    }
    QStringList serials;
    if (serialItem) {
        if (!EnterSerials(str(*item, "CODE"), typed, serials)) {
            MessageOk(QStringLiteral("There was a problem entering the serial numbers. The item "
                                     "was NOT added to the sale."),
                      messageCaption);
            eMain->SetFocus();
            eQuan->setText(QStringLiteral("1"));
            return;
        }
    }

    progress(QStringLiteral("Add Body Record"));
    body->Append();
    setNum(*body, "BD_QUAN", quantityIsNumber ? typed : 1);
    setNum(*body, "BD_QUAN",
           WeighLine(core, str(*item, "UOM"), num(*item, "WEIGHT"), num(*body, "BD_QUAN")));

    progress(QStringLiteral("Looking for follow on items"));
    QueueFollowOnItems(core, Code, num(*body, "BD_QUAN"), num(*head, "HD_REF") + lineRefStep);

    // The line reference is taken under the header's retry loop: a reference
    // that was not raised would be given to two lines.
    progress(QStringLiteral("Editing the header record"));
    try {
        editWithRetry(*head, headerLocked, quietTries);
        addNum(*head, "HD_REF", lineRefStep);
        head->Post();
    } catch (const Exception&) {
        restore(head);
        body->Cancel();
        ShowMessage(QStringLiteral("Error saving KRCSHEAD"));
        return;
    }
    const double lineRef = num(*head, "HD_REF");

    progress(QStringLiteral("Editing the body record"));
    setNum(*body, "BD_REF", lineRef);
    if (ParentRef > 0)
        setNum(*body, "BD_SHIPPED2", ParentRef);
    // The item's own code: the line must name the row it was found by.
    setStr(*body, "BD_ITEM", str(*item, "CODE"));

    const QString entDesc = str(*stat, "ENT_DESC");
    const QString itemDesc = str(*item, "DESC");
    if (entDesc == QLatin1String("Y") || (entDesc == QLatin1String("B") && itemDesc.isEmpty()))
        setStr(*body, "BD_DESC",
               CommentsPrompt(QStringLiteral("Enter Description"),
                              QStringLiteral("Enter Description"), 1, 30));
    else
        setStr(*body, "BD_DESC", itemDesc);

    if (PriceText.isEmpty()) {
        if (UsePrice != QLatin1String("N"))
            setNum(*body, "BD_PRICE", LookupItemPrice());
    } else if (num(*body, "BD_EXT") == 0) {
        double cents = 0;
        const double listPrice = num(*item, "PRICE_LVLS1");
        if (TryStrToFloat(PriceText, cents) && listPrice != 0) {
            const double ext = cents / 100;
            setNum(*body, "BD_EXT", ext);
            setNum(*body, "BD_PRICE", listPrice);
            setNum(*body, "BD_QUAN", ext / listPrice);
        } else {
            setNum(*body, "BD_PRICE", 0);
            setNum(*body, "BD_EXT", 0);
        }
    }

    const double quan = num(*body, "BD_QUAN");
    setNum(*body, "BD_COST", num(*item, "AVG_COST") * quan);
    body->FieldByName(QStringLiteral("BD_DATE"))
        .setAsDate(head->FieldByName(QStringLiteral("HD_DATE")).AsDate());
    setStr(*body, "BD_STORE", saleStore);
    setStr(*body, "BD_SLSP", str(*head, "HD_SLSP"));
    setStr(*body, "BD_TYPE", QStringLiteral("I"));
    QString taxable = str(*item, "TXBL");
    // Only the sale's own customer, found by its code, may make the line untaxed.
    if (locateSaleCustomer(core) && str(*dm->tbKRARMAIN, "TXBL") == QLatin1String("N"))
        taxable = QStringLiteral("N");
    setStr(*body, "BD_TXBL", taxable);
    setStr(*body, "BD_CAT", str(*item, "CAT"));
    CategoryMessage(str(*item, "CAT"));
    setStr(*body, "BD_CLASS", str(*item, "CLASS"));
    setStr(*body, "BD_ITEM_TYPE", itemType);
    setNum(*body, "BD_ORG_PRICE", num(*item, "PRICE_LVLS1"));

    progress(QStringLiteral("Finding the store record"));
    if (stor->FindKey({str(*body, "BD_ITEM"), str(*body, "BD_STORE")})) {
        setNum(*body, "BD_SACCT", num(*stor, "SAL_ACCT"));
        setStr(*body, "BD_SDEPT", str(*stor, "SAL_DEPT"));
    }
    if (num(*body, "BD_EXT") == 0)
        setNum(*body, "BD_EXT", num(*body, "BD_QUAN") * num(*body, "BD_PRICE"));
    if (str(*stat, "ENT_SLSP") == QLatin1String("L"))
        setStr(*body, "BD_SLSP", StudentChoicePanel());

    QStringList receipt;
    if (settings.PrintStudent && dm->tbKRSTMAIN->Active()) {
        const QString student = str(*body, "BD_SLSP");
        TtbTable* students = dm->tbKRSTMAIN;
        students->setIndexFieldNames(QStringLiteral("CODE"));
        if (students->FindKey({student}) && student != context.Sale.LastStudentCode) {
            receipt << studentLine(student, str(*students, "LASTNAME"),
                                   str(*students, "FIRSTNAME"));
            context.Sale.LastStudentCode = student;
        }
    }
    const bool printed = PrintLine == QLatin1String("Y");
    if (!printed)
        setStr(*body, "BD_TCODE", QStringLiteral("NO"));

    // Locks first, each under its own loop and with no transaction open; then
    // the line, the header totals, the rewards and the stock commit together.
    progress(QStringLiteral("Editing the header record"));
    const double ext = num(*body, "BD_EXT");
    const double cost = num(*body, "BD_COST");
    const double price = num(*body, "BD_PRICE");
    const QString description = str(*body, "BD_DESC");
    QStringList rewardLines;
    bool stored = false;
    try {
        editWithRetry(*head, headerLocked, quietTries);
        progress(QStringLiteral("Updating Inventory Record"));
        editWithRetry(*item, itemLocked, quietTries);
        progress(QStringLiteral("Updating Store Record"));
        editWithRetry(*stor, storeLocked, 0);

        TtbTransaction transaction(body->Session());
        body->Post();

        addNum(*head, "HD_GROSS", ext);
        addNum(*head, "HD_COST", cost);
        addNum(*head, "HD_SBTL", ext);
        addNum(*head, "HD_MARGIN", ext - cost);
        addNum(*head, str(*body, "BD_TXBL") == QLatin1String("Y") ? "HD_TXBL" : "HD_NONTXBL", ext);
        setNum(*head, "HD_TOTAL",
               Round2(num(*head, "HD_TXBL") + num(*head, "HD_NONTXBL"))
                   + Round2(num(*head, "HD_TAX")));
        setNum(*head, "HD_BAL", Round2(num(*head, "HD_TOTAL")) - Round2(num(*head, "HD_TEND")));
        head->Post();

        progress(QStringLiteral("Updating the customer rewards"));
        rewardLines = UpdateRewards(core, {str(*body, "BD_TYPE"), str(*body, "BD_ITEM"), quan,
                                           str(*head, "HD_CODE"), num(*head, "HD_TRAN")});

        const bool stocked = itemType != QLatin1String("N");
        if (stocked)
            addNum(*item, "ONHAND", -quan);
        item->FieldByName(QStringLiteral("LAST_SDATE"))
            .setAsDate(head->FieldByName(QStringLiteral("HD_DATE")).AsDate());
        PeriodTotals totals(*item, head->FieldByName(QStringLiteral("HD_DATE")).AsDate());
        totals.add(QStringLiteral("UNITS_SOLD"), quan);
        totals.add(QStringLiteral("COGS"), cost);
        totals.add(QStringLiteral("SALES"), quan * price);
        totals.add(QStringLiteral("NET"), quan * price - cost);
        item->Post();
        progress(QStringLiteral("Complete Updating Inventory Record"));

        if (stocked)
            addNum(*stor, "ONHAND", -quan);
        addNum(*stor, "SOLD", -quan);
        stor->Post();
        progress(QStringLiteral("Complete Updating Store Record"));

        transaction.Commit();
        stored = true;
    } catch (const Exception& e) {
        for (TtbTable* table : {body, head, item, stor})
            restore(table);
        MessageOk(QStringLiteral("The item was NOT added to the sale: ") + e.Message(),
                  messageCaption);
    }
    if (!stored) {
        eMain->SetFocus();
        return;
    }
    eQuan->setText(QStringLiteral("1.00"));

    if (printed) {
        if (settings.NoCode) {
            receipt << descriptionAmountLine(description, ext);
        } else {
            receipt << itemAmountLine(
                settings.PrintManuf ? str(*item, "MANF_CODE") : str(*body, "BD_ITEM"), ext)
                    << description;
        }
    }
    if (str(*item, "PRINT_EXPD") == QLatin1String("Y")) {
        for (const char* field : {"EXP_DESC1", "EXP_DESC2", "EXP_DESC3"}) {
            const QString line = str(*item, field);
            if (!line.isEmpty())
                receipt << line;
        }
    }
    receipt << rewardLines;
    if (quan != 1) {
        if (str(*item, "PRICE_HOW") == QLatin1String("P"))
            receipt << packageQuantityLine(quan);
        if (printed)
            receipt << quantityAtPriceLine(quan, price);
    }
    if (str(*dm->tbkrmninfo, "DEF_NOTES") == QLatin1String("Y") && dm->tbKRINNOTE->Active()) {
        TtbTable* notes = dm->tbKRINNOTE;
        if (notes->FindKey({str(*body, "BD_ITEM")})
            && str(*notes, "IN_NOTE_PRINT") == QLatin1String("I")) {
            const int count = notes->FieldByName(QStringLiteral("IN_NOTE_NUM_LN")).AsInteger();
            for (int i = 1; i <= count && i <= 20; ++i)
                receipt << notes->FieldByName(QStringLiteral("in_note_notes%1").arg(i)).AsString();
        }
    }
    for (const QString& line : receipt)
        RichEdit1->Lines()->Add(line);

    progress(QStringLiteral("Calculating tax"));
    CalcLineTax();
    lBalance->setCaption(Format(QStringLiteral("%11.2m"), Round2(num(*head, "HD_BAL"))));
    lTitle->setCaption(QStringLiteral("Balance:"));

    progress(QStringLiteral("serial number check tax"));
    if (serialItem) {
        TtbTable* sold = dm->tbkrcsserl;
        TtbTable* stock = dm->tbKRINSERL;
        for (const QString& serial : serials) {
            RichEdit1->Lines()->Add(QStringLiteral("Serial# ") + serial);
            tryOrSay(QStringLiteral("Error saving KRCSSERL"), [&] {
                sold->Append();
                setNum(*sold, "SERL_TRAN", num(*body, "BD_TRAN"));
                setNum(*sold, "SERL_LINE", lineRef);
                setStr(*sold, "SERL_CODE", str(*body, "BD_ITEM"));
                setStr(*sold, "SERL_NUM", serial);
                try {
                    sold->Post();
                } catch (...) {
                    sold->Cancel();
                    throw;
                }
            });
            if (stock->FindKey({str(*body, "BD_ITEM"), serial, saleStore})) {
                tryOrSay(QStringLiteral("Error saving KRINSERL"), [&] {
                    stock->Edit();
                    setNum(*stock, "ORD_NUM", num(*head, "HD_TRAN"));
                    setStr(*stock, "ON_RESRV", QStringLiteral("Y"));
                    try {
                        stock->Post();
                    } catch (...) {
                        stock->Cancel();
                        throw;
                    }
                });
            }
        }
    }

    PoleDisplay(poleItemLine(description, quan, ext), poleTotalLine(num(*head, "HD_TOTAL")));

    progress(QStringLiteral("KDS"));
    if (settings.UseKDS) {
        TtbTable* kds = dm->tbKRKDBODY;
        kds->Append();
        setNum(*kds, "BD_TRAN", num(*head, "HD_TRAN"));
        setNum(*kds, "BD_REF", lineRef);
        setStr(*kds, "BD_ITEM_CODE", str(*body, "BD_ITEM"));
        setStr(*kds, "BD_DESC", description);
        setStr(*kds, "BD_CAT", str(*head, "HD_STAT"));
        setStr(*kds, "BD_CLASS", str(*body, "BD_CLASS"));
        setStr(*kds, "BD_TYPE", str(*body, "BD_TYPE"));
        setNum(*kds, "BD_QUAN", quan);
        setStr(*kds, "BD_STATUS", QStringLiteral("N"));
        kds->Post();
    }

    progress(QStringLiteral("Check Recipe"));
    const double tran = num(*head, "HD_TRAN");
    CheckRecipes(Code, lineRef);
    progress(QStringLiteral("End Check Recipe"));

    if (printed) {
        context.Sale.UnitCount += static_cast<int>(Round(quan));
        context.Sale.LineCount += 1;
        llines->setCaption(lineCountsCaption(context.Sale.LineCount, context.Sale.UnitCount));
    }
    if (settings.FameExport || settings.GemCorExport)
        AskLineQuestions(tran, lineRef);

    progress(QStringLiteral("see if any recipes to add"));
    if (!context.Sale.FollowOnItems.isEmpty())
        AddNextFollowOnItem(ParentRef);

    RichEdit1->ScrollToEnd();
    eMain->SetFocus();
    item->First();
    stor->First();
    progress(QStringLiteral("Done"));
}
