// Voiding a stored transaction. Terminal layer (the sale's core).
#include "terminal/sale/sale_void.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/row_locks.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_recalc.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/serial_release.h"
#include "terminal/sale/stock_return.h"
#include "terminal/sale/tender_rules.h"
#include "terminal/tillbrookdm.h"

#include <QPair>

#include <memory>

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Reverses a stored sale in phases whose order matters. After the operator agrees and the station
// and shift are located, VoidSale puts the original header into edit, keeps its row and lines as
// name/value lists, and takes the shared rows through RowLocks while no transaction is open. One
// transaction then writes the negated copies, takes the tenders out of the shift, marks the
// original and posts the totals. The helpers above it supply the private views, the copying and
// the sign rules.
const QString messageCaption = QStringLiteral("TavroPOS Message");

using RowValues = QList<QPair<QString, QVariant>>;

// Names travel with the values, so the copy does not depend on field order and outlives a move of
// the cursor.
RowValues rowValues(const TtbTable& table)
{
    RowValues values;
    for (TField* field : table.Fields())
        values.append({field->FieldName(), field->Value()});
    return values;
}

// Only sets fields: the target must already be in Append or Edit, and the caller posts. A name the
// target lacks is skipped.
void copyInto(TtbTable& table, const RowValues& values)
{
    for (const auto& [name, value] : values) {
        if (TField* field = table.FindField(name))
            field->setValue(value);
    }
}

// A view of its own on the table `like` names, in the order of `fields`.
std::unique_ptr<TtbTable> viewLike(const TtbTable& like, const QString& tableName,
                                   const QString& fields)
{
    // A separate cursor leaves the shared table on its row, while the shared session lets the
    // view's writes join a transaction opened on it.
    auto view = std::make_unique<TtbTable>();
    view->setSession(&like.Session());
    view->setDatabaseName(like.DatabaseName());
    view->setTableName(tableName);
    view->Open();
    // Views that only append pass no fields; a view used with FindKey or SetRange needs the index
    // that starts with its key.
    if (!fields.isEmpty())
        view->setIndexFieldNames(fields);
    return view;
}

// One line in two forms: typed figures for the stock and tender arithmetic, and the whole row for
// the copy.
struct OriginalLine
{
    StoredLine line;
    RowValues values;
};

} // namespace

// The filter form of voidable: change both together, or the list offers sales that VoidSale
// refuses.
QString voidPickFilter()
{
    // A deleted sale holds nothing to take back: voiding it would only count a
    // void and a sale of 0 in the shift.
    return QStringLiteral(
        "hd_type <> 'O' and hd_type <> 'V' and hd_type <> 'D' and hd_type2 <> 'V'");
}

// Borrowed whole, so an amount added to saleAmountFields is negated here too.
const QStringList& voidNegatedFields()
{
    return saleAmountFields();
}

// An item of quantity 2, extension 19.98 and cost 12.00 becomes -2, -19.98 and -12.00, while its
// price keeps its sign. A returned item, already negative, turns positive.
StoredLine voidLineFor(const StoredLine& line)
{
    StoredLine v = line;
    if (line.isItem()) {
        v.quantity = -line.quantity;
        v.ext = -line.ext;
        v.cost = -line.cost;
    } else if (line.type == QLatin1String("T")) {
        v.ext = -line.ext;
    }
    return v;
}

// Both fields count: a reversed invoice keeps HD_TYPE "I" and is refused only through its
// HD_TYPE2.
bool voidable(const QString& type, const QString& type2)
{
    return type != QLatin1String("O") && type != QLatin1String("V") && type != QLatin1String("D")
           && type2 != QLatin1String("V");
}

std::optional<double> VoidSale(SaleCore& core, double tran)
{
    SaleScreen& screen = core.screen();
    // Any answer but 6 is a refusal and leaves before a row is located or locked.
    if (screen.MessageYesNo(Format(QStringLiteral("Are you sure that you want to Void transaction "
                                                  "#%.0f?"),
                                   tran),
                            QStringLiteral("Void Transaction"), QStringLiteral("&Yes"),
                            QStringLiteral("&No"))
        != 6)
        return std::nullopt;

    // The shift totals the tenders leave are this station's.
    if (!locateStation(core) || !locateShift(core)) {
        screen.MessageOk(QStringLiteral("This station has no shift totals.  Log the station in "
                                        "before voiding a transaction."),
                         messageCaption);
        return std::nullopt;
    }
    // Slot 1 sits at list index 0; tenderSlotFor later matches each tender line's code against
    // this list.
    QStringList slotCodes;
    for (int i = 1; i <= tenderSlotCount; ++i)
        slotCodes << strAt(*dm->tbkrcsstat, "TN_CODE", i);

    TtbTable& shift = *dm->tbkrcszfil;
    double voidTran = 0;
    try {
        // The transaction voided, held by this terminal from here on: another
        // terminal voiding it at the same time finds it locked or voided.
        const std::unique_ptr<TtbTable> original
            = viewLike(*dm->tbkrcshead, QStringLiteral("KRCSHEAD"), QStringLiteral("HD_TRAN"));
        if (!original->FindKey({tran})) {
            screen.MessageOk(QStringLiteral("The transaction was not found."), messageCaption);
            return std::nullopt;
        }
        // Edit comes before the check, so the types are read from the locked row; checking first
        // would leave a gap for a second void.
        original->Edit();
        if (!voidable(str(*original, "HD_TYPE"), str(*original, "HD_TYPE2"))) {
            original->Cancel();
            screen.MessageOk(Format(QStringLiteral("Transaction #%.0f can not be voided.  It is "
                                                   "open, deleted, a void or voided already."),
                                    tran),
                             messageCaption);
            return std::nullopt;
        }
        // Taken before HD_TYPE2 is set, so the void's header starts from the unmarked original.
        const RowValues header = rowValues(*original);
        const QDate saleDate = date(*original, "HD_DATE");
        const QString saleStore = str(*original, "HD_STORE");

        const std::unique_ptr<TtbTable> lines = viewLike(
            *dm->tbkrcsbody, QStringLiteral("KRCSBODY"), QStringLiteral("BD_TRAN;BD_REF"));
        // The range limits the walk to this sale, and BD_REF in the index gives the line order in
        // which the copies are appended.
        lines->SetRange({tran}, {tran});
        QList<OriginalLine> originals;
        for (lines->First(); !lines->Eof(); lines->Next())
            originals.append({storedLine(*lines), rowValues(*lines)});
        lines->CancelRange();

        // The shared rows, each under its wait, with no transaction open.
        RowLocks locks;
        // This row hands out the next numbers and stays held until postAll, so two terminals
        // cannot draw the same one.
        TtbTable* company = locks.lockFirst(
            *dm->tbkrmninfo,
            {QStringLiteral("Company File is locked. Click OK to try again."), 0, nullptr});
        if (!company)
            throw EDatabaseError(QStringLiteral("The company record is missing."));
        const StockWaits waits{
            {QStringLiteral("Inventory record is locked. Click OK to try again."), 0, nullptr},
            {QStringLiteral("Store File is locked. Click OK to try again."), 0, nullptr}};
        // The original quantity is passed, not the negated one: 3 sold means 3 to put back.
        for (const OriginalLine& o : originals) {
            if (o.line.isItem())
                returnToStock(locks,
                              {o.line.item, o.line.store, o.line.quantity, o.line.price,
                               o.line.cost, o.line.itemType},
                              saleDate, waits);
        }

        // Opened only after the lock waits, so no operator prompt keeps it open. An exception
        // before Commit rolls it back.
        TtbTransaction transaction(*dm->tbSession1);
        // With NEXT_AR at 5001 the void gets invoice 5001 and 5002 is left for the next sale.
        const double invoice = num(*company, "NEXT_AR");
        setNum(*company, "NEXT_AR", invoice + 1);
        voidTran = num(*company, "NEXT_CSTRAN");
        setNum(*company, "NEXT_CSTRAN", voidTran + 1);

        const std::unique_ptr<TtbTable> voids
            = viewLike(*dm->tbkrcshead, QStringLiteral("KRCSHEAD"), QString());
        voids->Append();
        // The copy also brings the original's number, type and signs, so what must differ is
        // overwritten after it.
        copyInto(*voids, header);
        setNum(*voids, "HD_TRAN", voidTran);
        setNum(*voids, "HD_INVNUM", invoice);
        for (const QString& field : voidNegatedFields()) {
            TField& amount = voids->FieldByName(field);
            amount.setAsFloat(-amount.AsFloat());
        }
        setStr(*voids, "HD_TYPE", QStringLiteral("V"));
        setNum(*voids, "HD_VTRAN", tran);
        voids->Post();

        const std::unique_ptr<TtbTable> sold
            = viewLike(*dm->tbkrcsserl, QStringLiteral("KRCSSERL"), QStringLiteral("SERL_TRAN"));
        sold->SetRange({tran}, {tran});
        // With the default arguments the serials of every line are freed and the sold rows stay on
        // file.
        releaseSoldSerials(*sold, tran, saleStore);

        const std::unique_ptr<TtbTable> copies
            = viewLike(*dm->tbkrcsbody, QStringLiteral("KRCSBODY"), QString());
        shift.Edit();
        for (const OriginalLine& o : originals) {
            const StoredLine v = voidLineFor(o.line);
            copies->Append();
            // Four columns are replaced below; the rest, BD_REF included, stay as on the original
            // line.
            copyInto(*copies, o.values);
            setNum(*copies, "BD_TRAN", voidTran);
            setNum(*copies, "BD_QUAN", v.quantity);
            setNum(*copies, "BD_EXT", v.ext);
            setNum(*copies, "BD_COST", v.cost);
            copies->Post();
            if (o.line.type == QLatin1String("T")) {
                const int slot = tenderSlotFor(slotCodes, o.line.tcode);
                // A cash tender of 20.00 arrives as -20.00, so adding it lowers both its slot and
                // CASH_TOTAL by 20.00.
                addNumAt(shift, "TEND_AMOUNT", slot, v.ext);
                if (strAt(shift, "TEND_CASH", slot) == QLatin1String("Y"))
                    addNum(shift, "CASH_TOTAL", v.ext);
            }
        }
        shift.Post();
        locks.postAll();

        // Only now, with the reversing transaction written, is the original
        // marked as voided.
        setStr(*original, "HD_TYPE2", QStringLiteral("V"));
        original->Post();
        // The void is posted as a sale of its customer: PostZTotals reads the
        // customer from the context, which no sale holds now.
        const QString customer = Trim(str(*voids, "HD_CODE"));
        SaleContext& context = core.context();
        // CASH is passed on as an empty customer, the same value that clears the context
        // afterwards.
        context.setCustomer(customer == QLatin1String("CASH") ? QString() : customer, 1);
        try {
            PostZTotals(core, voidTran);
        } catch (...) {
            // The context outlives this call, so the customer is cleared on failure too and cannot
            // carry over into the next sale.
            context.setCustomer(QString(), 1);
            throw;
        }
        context.setCustomer(QString(), 1);
        // Last, so that a failure while posting the totals also undoes the copies, the mark and
        // the numbers drawn.
        transaction.Commit();
    } catch (const Exception& e) {
        // The rollback does not end edits pending in the shared table objects; the private views
        // are already gone with the try block.
        discardPendingWrites({&shift, dm->tbKRARMAIN});
        screen.MessageOk(QStringLiteral("The transaction was NOT voided: ") + e.Message(),
                         messageCaption);
        return std::nullopt;
    }
    // The writes went through private views, so the shared tables have to be brought up to date.
    refreshBrowsing({dm->tbkrcshead, dm->tbkrcsbody, dm->tbkrinmain, dm->tbkrinstor, dm->tbKRINSERL,
                     dm->tbkrmninfo, dm->tbKRARMAIN, &shift});
    screen.MessageOk(QStringLiteral("Transaction has been voided."), messageCaption);
    return voidTran;
}

} // namespace tavro::terminal
