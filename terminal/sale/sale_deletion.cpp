// Deleting the running sale. Terminal layer (the sale's core).
#include "terminal/sale/sale_deletion.h"

#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/exceptions.h"
#include "terminal/sale/row_locks.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_finish.h"
#include "terminal/sale/sale_lines.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/serial_release.h"
#include "terminal/sale/shared_services.h"
#include "terminal/sale/stock_return.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

namespace {

const QString messageCaption = QStringLiteral("TavroPOS Message");
constexpr int quietStoreTries = 5;

// The reward points the sale earned: the customer's history rows that name the
// sale. A failure here leaves the points and the deletion goes on.
void removeRewardPoints(SaleCore& core, const QString& customer, double tran)
{
    TtbTable* rewards = dm->tbKRCRHIST;
    if (!core.CustomerRewards || !rewards->Active())
        return;
    try {
        TtbTransaction step(rewards->Session());
        TtbTable history;
        history.setSession(&rewards->Session());
        history.setDatabaseName(rewards->DatabaseName());
        history.setTableName(rewards->TableName());
        history.Open();
        history.setIndexFieldNames(QStringLiteral("CUST_CODE"));
        history.SetRange({customer}, {customer});
        for (history.First(); !history.Eof();) {
            if (num(history, "DATE_INVNUM") == tran)
                history.Delete();
            else
                history.Next();
        }
        step.Commit();
    } catch (const Exception&) {
        // The points stay; the sale is deleted all the same.
    }
}

} // namespace

const QStringList& deletedSaleZeroFields()
{
    static const QStringList fields = saleAmountFields() + QStringList{QStringLiteral("HD_BAL")};
    return fields;
}

bool printDeletedSale(const QString& askPrintDelete, bool askedYes)
{
    if (askPrintDelete == QLatin1String("A"))
        return askedYes;
    return askPrintDelete != QLatin1String("N");
}

bool DeleteSale(SaleCore& core)
{
    if (!core.context().SaleStarted())
        return false;
    SaleScreen& screen = core.screen();
    TtbTable& head = locateSaleHeader(core);
    TtbTable& body = *dm->tbkrcsbody;

    // Tendered money stays in the station's shift totals; it must be given back
    // by its own reversing tender before the sale can go.
    if (Round2(num(head, "HD_TEND")) != 0) {
        screen.MessageOk(QStringLiteral("This sale has tenders. Delete the tender lines first."),
                         messageCaption);
        return false;
    }
    if (screen.MessageYesNo(QStringLiteral("Are you sure that you want to remove this sale?"),
                            QStringLiteral("Remove Sale"), QStringLiteral("&Yes"),
                            QStringLiteral("&No"))
        != 6)
        return false;

    const double tran = num(head, "HD_TRAN");
    const QDate saleDate = date(head, "HD_DATE");
    const QString saleStore = str(head, "HD_STORE");
    const QString customer = str(head, "HD_CODE");
    try {
        // The shared rows first, each under its own wait and with no
        // transaction open; the quiet waits for store rows are one allowance
        // for the whole deletion.
        locateSaleHeader(core);
        const QList<StoredLine> lines = readLines(body);
        RowLocks locks;
        int storeFailures = 0;
        const StockWaits waits{
            {QStringLiteral("Inventory record is locked. Click OK to try again."), 0, nullptr},
            {QStringLiteral("Inventory Store record is locked. Click OK to try again."),
             quietStoreTries, &storeFailures}};
        for (const StoredLine& line : lines) {
            if (line.isItem())
                returnToStock(
                    locks,
                    {line.item, saleStore, line.quantity, line.price, line.cost, line.itemType},
                    saleDate, waits);
        }

        TtbTransaction transaction(*dm->tbSession1);
        locateSaleHeader(core);
        locks.postAll();
        for (body.First(); !body.Eof();)
            body.Delete();
        releaseSoldSerials(*dm->tbkrcsserl, tran, saleStore);
        removeRewardPoints(core, customer, tran);

        head.Edit();
        setStr(head, "HD_TYPE", QStringLiteral("D"));
        setStr(head, "HD_PRINTED", QStringLiteral("Y"));
        for (const QString& field : deletedSaleZeroFields())
            head.FieldByName(field).setAsFloat(0);
        head.Post();
        transaction.Commit();
    } catch (const Exception& e) {
        discardPendingWrites({&head, &body, dm->tbkrcsserl, dm->tbKRINSERL});
        screen.MessageOk(QStringLiteral("The sale was NOT deleted: ") + e.Message(),
                         messageCaption);
        return false;
    }
    refreshBrowsing({dm->tbkrinmain, dm->tbkrinstor, dm->tbKRINSERL});

    screen.AddReceiptLines({QStringLiteral(" * * * Sale has been deleted * * *")});
    const QString& ask = core.settings().AskPrintDelete;
    bool askedYes = false;
    if (ask == QLatin1String("A"))
        askedYes = screen.MessageYesNo(QStringLiteral("Do you want to print a receipt?"),
                                       QStringLiteral("Print Deleted Order"),
                                       QStringLiteral("&Yes"), QStringLiteral("&No"))
                   == 6;
    FinishSale(core, printDeletedSale(ask, askedYes), false);
    // Nothing is due any more: the big balance must not go on showing the
    // deleted sale's amount to the next customer.
    screen.ShowBalance(QStringLiteral("Balance:"), 0, BalanceColour::Lime);
    return true;
}

} // namespace tavro::terminal
