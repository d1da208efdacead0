// The reset's posting steps (taxes, commissions, item history, serials, recipes,
// customer invoices, long receivables) and its record copy, each working on the
// rows the reset driver has made current. Terminal layer (dialogs).
#include "terminal/dialogs/krcsrset_form.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/vcl/date_edit.h"
#include "platform/vcl/label.h"
#include "terminal/period_totals.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"

#include <QPointer>

#include <cmath>
#include <vector>

using tavro::terminal::PeriodTotals;

namespace {

// Reads the field from whatever row the table stands on at the moment of the call, as number and
// field below do, so a value needed after the cursor moves has to be taken into a local first.
QString text(TtbTable& table, const char* field)
{
    return table.FieldByName(QLatin1String(field)).AsString();
}

double number(TtbTable& table, const char* field)
{
    return table.FieldByName(QLatin1String(field)).AsFloat();
}

// Gives the field itself, for writing or for null and type checks. A write needs the table in Edit
// or Append first and takes effect on Post.
TField& field(TtbTable& table, const char* name)
{
    return table.FieldByName(QLatin1String(name));
}

// Codes may come padded with spaces, so a value of spaces counts as blank just as an empty one
// does.
bool isBlank(const QString& value)
{
    return value.trimmed().isEmpty();
}

// Whether the table's current row holds these values in these fields already
// (the salesperson or tax code of the line before): Edit reads it afresh under
// its lock if anyone may have changed it since, so no search is needed.
bool standsOn(TtbTable& table, const QStringList& fields, const QVariantList& key)
{
    // Without a current row there is nothing to compare, and a table in edit or insert state must
    // not pass as already found, so both cases fall back to the full search.
    if (table.IsEmpty() || table.Eof() || table.State() != dsBrowse)
        return false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const TField& field = table.FieldByName(fields.at(i));
        // String fields are compared as text, whatever type the key's variant carries; other
        // fields are compared as variants.
        if (field.DataType() == tavro::db::FieldType::String) {
            if (field.AsString() != key.at(i).toString())
                return false;
        } else if (field.Value() != key.at(i)) {
            return false;
        }
    }
    return true;
}

// Locates a row on the table's current index, or on `indexFields` when the
// component carries none; a miss leaves the cursor, so callers must skip.
bool locate(TtbTable& table, const QString& indexFields, const QVariantList& key)
{
    // Opens the table on first use, so the posting steps can call this without knowing whether the
    // table is open yet.
    if (!table.Active())
        table.Open();
    const QStringList fields = indexFields.split(QLatin1Char(';'));
    const QStringList current = table.currentIndexFields();
    // An index that merely begins with the wanted fields is kept: a search on CODE runs on an
    // index of CODE;NUM without a switch. The shortcut through standsOn is tried only when the
    // index already fits, and only for a full key, because standsOn reads one key value per field.
    if (current.isEmpty() || current.mid(0, fields.size()) != fields)
        table.setIndexFieldNames(indexFields);
    else if (key.size() == fields.size() && standsOn(table, fields, key))
        return true;
    return table.FindKey(key);
}

// A missing code is told once per reset, not once per line that names it.
void deferOnce(QStringList& messages, const QString& message)
{
    // The whole text is compared, so this suits only messages without line-specific values. One
    // that names an amount or a transaction differs each time and is appended directly instead.
    if (!messages.contains(message))
        messages.append(message);
}

// Only R and V keep their own letter in the history; any other sale type, blank included, becomes
// O. PostRecipeComponents writes X instead, so its rows stay distinguishable.
QString movementCode(const QString& saleType)
{
    if (saleType == QLatin1String("R") || saleType == QLatin1String("V"))
        return saleType;
    return QStringLiteral("O");
}

QString stationCode()
{
    return text(*dm->tbkrcsstat, "CODE");
}

} // namespace

// Works once per sale, on the current header row: each tax amount goes to the run's totals, to the
// ledger totals and to the period totals of its tax code. A code that is not on file still counts
// in TaxTotals but reaches neither of the other two.
void TwKRCSRSET::PostSaleTaxes()
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& taxes = *dm->tbKRCSTAXS;

    // An empty sale date is filled from the form's date and stored before anything else, since the
    // history and invoice steps read HD_DATE straight from the header.
    if (field(head, "HD_DATE").IsNull()) {
        head.Edit();
        field(head, "HD_DATE").setAsDate(eDate->Date());
        head.Post();
    }
    const QDate saleDate = field(head, "HD_DATE").AsDate();
    const QString authorities = text(head, "HD_TAX_AUTH");

    // HD_TAX_AUTH packs five codes of two characters, and slot i belongs to HD_TAXESi. For i = 3
    // the code is taken from offset 4, so it is the fifth and sixth characters and goes with
    // HD_TAXES3.
    for (int i = 1; i <= 5; ++i) {
        const QString code = authorities.mid(2 * i - 2, 2);
        // Skips both a slot of two spaces and one past the end of a short string, where mid gives
        // an empty string. An empty slot does not end the loop, as a later one may be filled.
        if (!(code > QLatin1String("  ")))
            continue;
        const double tax = head.FieldByName(QStringLiteral("HD_TAXES%1").arg(i)).AsFloat();
        if (tax == 0)
            continue;
        lStatus->setCaption(QStringLiteral("Updating taxing code ") + code + QStringLiteral(" - ")
                            + stationCode());
        AddToTotals(TaxTotals, code, QString(), tax, 0);
        if (!locate(taxes, QStringLiteral("CODE"), {code})) {
            deferOnce(DeferredMessages,
                      QStringLiteral("Tax code %1 is not on file: its tax was not added to "
                                     "the tax code's totals.")
                          .arg(code));
            continue;
        }
        // The ledger account and department come from the tax code's own row, so this has to
        // follow a successful locate.
        AddToTotals(GLTotals,
                    LedgerKey(FloatToStr(number(taxes, "GL_ACCT")), text(taxes, "GL_DEPT"),
                              QStringLiteral("C")),
                    QString(), tax, 0);
        taxes.Edit();
        PeriodTotals totals(taxes, saleDate);
        // The taxable and non-taxable amounts belong to the whole sale and go in full to each code
        // that charged tax, while TAX is that code's share. With HD_TXBL at 100 and two taxing
        // codes, each code's TXBL grows by 100.
        totals.add(QStringLiteral("NON_TAX"), number(head, "HD_NONTXBL"));
        totals.add(QStringLiteral("TAX"), tax);
        totals.add(QStringLiteral("TXBL"), number(head, "HD_TXBL"));
        taxes.Post();
    }
}

// Credits the current line's sale to one salesperson, or half each to two, and posts the
// commission under the line's rate class. The header and line rows must be current; the people
// table is moved by the lookups here.
void TwKRCSRSET::PostLineCommission()
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& line = *dm->tbkrcsbody;
    TtbTable& people = *dm->tbKRCSSLSP;

    // Stands ahead of the early returns, so lines without a salesperson or a rate class go through
    // it too.
    if (Form1->FameExport || Form1->GemCorExport)
        FillLineStudent();

    // A line without a salesperson takes the header's, and the value is stored in the line itself,
    // so later readers of BD_SLSP see it. If the header's is blank too, the check below ends the
    // step.
    if (isBlank(text(line, "BD_SLSP"))) {
        line.Edit();
        field(line, "BD_SLSP").setAsString(text(head, "HD_SLSP"));
        line.Post();
    }
    const QString first = text(line, "BD_SLSP");
    const int rateClass = field(line, "BD_COMM").AsInteger();
    // The rate class becomes part of the field names COMM1 to COMM3 and GN1 to GN3, so a value
    // outside 1 to 3 must stop here. Such a line adds nothing to SalespersonTotals either.
    if (isBlank(first) || rateClass < 1 || rateClass > 3)
        return;

    lStatus->setCaption(QStringLiteral("Updating Salesperson File - ") + stationCode());
    // Taxes fill an empty sale date first, but a paid-out posts no taxes.
    const QDate saleDate
        = field(head, "HD_DATE").IsNull() ? eDate->Date() : field(head, "HD_DATE").AsDate();
    const QString missing
        = QStringLiteral("Salesperson %1 is not on file: commissions were not posted.");
    // When the first salesperson is missing the step ends before any split, so a second one on the
    // line gets nothing and SalespersonTotals stays unchanged.
    if (!locate(people, QStringLiteral("CODE"), {first})) {
        deferOnce(DeferredMessages, missing.arg(first.trimmed()));
        return;
    }

    // Posts to the person the people table stands on, so a successful locate must come before each
    // call. Sales, net and cost are accumulated along with the commission itself.
    auto postCommission = [&](double sales, double cost) {
        people.Edit();
        PeriodTotals totals(people, saleDate);
        const QString k = QString::number(rateClass);
        const double rate = people.FieldByName(QStringLiteral("COMM") + k).AsFloat();
        const bool onGross
            = people.FieldByName(QStringLiteral("GN") + k).AsString() == QLatin1String("G");
        totals.add(QStringLiteral("COMM_SALES"), sales);
        totals.add(QStringLiteral("COMM_NET"), sales - cost);
        totals.add(QStringLiteral("COMM_COGS"), cost);
        // The rate is a percentage of gross sales when GN holds G, otherwise of sales less cost.
        // Sales of 200, cost of 120 and a rate of 5 pay 10 on gross and 4 on net.
        totals.add(QStringLiteral("COMM_PAID"), (onGross ? sales : sales - cost) * rate / 100);
        people.Post();
    };

    const QString second = text(line, "BD_SLSP2");
    if (!isBlank(second)) {
        // Two salespersons share evenly: a line of 100 costing 60 gives each 50 in sales and 30 in
        // cost. The rate and its basis are still read from each person's own row.
        const double sales = number(line, "BD_EXT") / 2;
        const double cost = number(line, "BD_COST") / 2;
        // Both halves are added before the second person is looked up, so SalespersonTotals holds
        // the whole line even when that person is not on file.
        AddToTotals(SalespersonTotals, first, QString(), sales, 0);
        AddToTotals(SalespersonTotals, second, QString(), sales, 0);
        // The first half must be posted before the next locate, which moves the people table to
        // the second person.
        postCommission(sales, cost);
        if (!locate(people, QStringLiteral("CODE"), {second})) {
            deferOnce(DeferredMessages, missing.arg(second.trimmed()));
            return;
        }
        postCommission(sales, cost);
        return;
    }
    const double sales = number(line, "BD_EXT");
    AddToTotals(SalespersonTotals, first, QString(), sales, 0);
    postCommission(sales, number(line, "BD_COST"));
}

// Writes the current line to the item history: one row for an ordinary item, or one row per serial
// number for a serialised one. It reads the sale's serial rows but changes only the history table.
void TwKRCSRSET::PostLineHistory()
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& line = *dm->tbkrcsbody;
    TtbTable& history = *dm->tbKRINHIST;
    TtbTable& serials = *dm->tbkrcsserl;

    lStatus->setCaption(QStringLiteral("Updating Inventory History - ") + stationCode());

    // An order written by another program posts what was shipped, not what was ordered.
    const bool shippedOrder = text(head, "HD_MODULE") == QLatin1String("SO");
    const double quantity = number(line, shippedOrder ? "BD_SHIPPED" : "BD_QUAN");
    // A shipped order line with nothing shipped leaves no history. Other lines with a zero
    // quantity still get their row, without a cost.
    if (shippedOrder && quantity == 0)
        return;

    // Fields of the same kind are copied as they are stored.
    auto append = [&](double rowQuantity, const QString& serial) {
        history.Append();
        field(history, "CODE").setValueOf(field(line, "BD_ITEM"));
        if (!serial.isEmpty())
            field(history, "SERLNUM").setAsString(serial);
        // BD_COST is the cost of the whole line, so it is divided by the line quantity, not by
        // rowQuantity. A line of 3 serials costing 300 writes three rows of 100 each. A zero
        // quantity skips the division.
        if (quantity != 0)
            field(history, "COST").setAsFloat(number(line, "BD_COST") / quantity);
        field(history, "CUST_VEND").setValueOf(field(head, "HD_CODE"));
        field(history, "DATE").setAsDate(field(head, "HD_DATE").AsDate());
        field(history, "DESC").setValueOf(field(line, "BD_DESC"));
        field(history, "INV_NUM").setValueOf(field(head, "HD_INVNUM"));
        field(history, "PRICE").setValueOf(field(line, "BD_PRICE"));
        field(history, "FROM_PC").setValueOf(field(line, "BD_STORE"));
        field(history, "QUAN").setAsFloat(rowQuantity);
        field(history, "IO").setAsString(movementCode(text(head, "HD_TYPE")));
        history.Post();
    };

    if (text(line, "BD_ITEM_TYPE") != QLatin1String("S")) {
        append(quantity, QString());
        return;
    }
    const QString item = text(line, "BD_ITEM");
    const double reference = number(line, "BD_REF");
    // Serial rows are matched by item and by line reference, because the same item can stand on
    // more than one line. A serialised line without matching serials writes no history row.
    for (serials.First(); !serials.Eof(); serials.Next()) {
        // Each serial counts as one unit and takes its sign from the line: a return of -2 with two
        // serials gives two rows of -1.
        if (text(serials, "SERL_CODE") == item && number(serials, "SERL_LINE") == reference)
            append(quantity > 0 ? 1 : -1, text(serials, "SERL_NUM"));
    }
}

// Takes the line's serials out of stock and, when DEF_MERGE is Y, first copies each serial row to
// a second table. The copy does not depend on the serial being found in stock.
void TwKRCSRSET::PostSoldSerials()
{
    TtbTable& line = *dm->tbkrcsbody;
    TtbTable& serials = *dm->tbkrcsserl;
    TtbTable& stock = *dm->tbKRINSERL;
    const bool merge = text(*dm->tbkrmninfo, "DEF_MERGE") == QLatin1String("Y");

    // Only this line's serials: the driver calls once per serialised line, and a
    // walk over the whole sale would copy its serials once per such line and take
    // a returned serial out of stock.
    const QString item = text(line, "BD_ITEM");
    const double reference = number(line, "BD_REF");
    for (serials.First(); !serials.Eof(); serials.Next()) {
        if (text(serials, "SERL_CODE") != item || number(serials, "SERL_LINE") != reference)
            continue;
        if (merge)
            CopyRow(serials, *dm->tbKRRMSERL);
        // The deletion hangs on the result of locate, since after a miss the cursor may stand on
        // some other serial. A serial that is not in stock is passed over without a message.
        if (locate(stock, QStringLiteral("CODE;NUMBER"),
                   {text(serials, "SERL_CODE"), text(serials, "SERL_NUM")}))
            stock.Delete();
    }
}

// Takes the components of a sold recipe out of stock and writes a history row for each. The recipe
// row must already be the one for the current line, as nothing here looks it up.
void TwKRCSRSET::PostRecipeComponents()
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& line = *dm->tbkrcsbody;
    TtbTable& recipe = *dm->tbKRINRECI;
    TtbTable& items = *dm->tbkrinmain;
    TtbTable& stores = *dm->tbkrinstor;
    TtbTable& history = *dm->tbKRINHIST;

    lStatus->setCaption(QStringLiteral("Working on recipe ") + text(recipe, "CODE"));
    const QString store = text(line, "BD_STORE");
    // The recipe holds its components in twenty numbered field pairs. Gaps are allowed: an empty
    // slot or an unknown item is skipped and the loop goes on.
    for (int i = 1; i <= 20; ++i) {
        const QString component = recipe.FieldByName(QStringLiteral("ITEMS%1").arg(i)).AsString();
        // A blank code names no item; locating it could land on a blank-coded row.
        if (isBlank(component) || !locate(items, QStringLiteral("CODE"), {component}))
            continue;
        // Scales the component quantity by the quantity sold: 3 sold at 0.5 per recipe takes 1.5
        // out of stock. A negative line quantity puts the stock back through the same subtraction.
        const double q = number(line, "BD_QUAN")
                         * recipe.FieldByName(QStringLiteral("QUANTITY%1").arg(i)).AsFloat();
        items.Edit();
        field(items, "ONHAND").setAsFloat(number(items, "ONHAND") - q);
        // A component without a row for this store still lowers the item's overall ONHAND and gets
        // its history row; only the store figures are left out.
        if (locate(stores, QStringLiteral("CODE;NUM"), {text(items, "CODE"), store})) {
            stores.Edit();
            field(stores, "ONHAND").setAsFloat(number(stores, "ONHAND") - q);
            field(stores, "SOLD").setAsFloat(number(stores, "SOLD") + q);
            stores.Post();
        }
        history.Append();
        field(history, "CODE").setAsString(text(items, "CODE"));
        // The cost is the component's own average, already per unit, so it needs no division as in
        // PostLineHistory.
        field(history, "COST").setAsFloat(number(items, "AVG_COST"));
        field(history, "CUST_VEND").setAsString(text(head, "HD_CODE"));
        field(history, "DATE").setAsDate(field(head, "HD_DATE").AsDate());
        field(history, "DESC").setAsString(text(items, "DESC"));
        field(history, "INV_NUM").setAsFloat(number(head, "HD_INVNUM"));
        field(history, "PRICE").setAsFloat(0);
        field(history, "FROM_PC").setAsString(store);
        field(history, "QUAN").setAsFloat(q);
        field(history, "IO").setAsString(QStringLiteral("X"));
        history.Post();
        // The item row stays in edit while the store and history rows are written, which is fine
        // because they are other tables. It must be posted before the next slot searches the items
        // table again.
        items.Post();
    }
}

// Turns the charge on the current line into one posted invoice or credit, marks the line and
// shifts the customer's balances. The early returns come before any write, so a line is either
// handled fully or left as it was.
void TwKRCSRSET::PostCustomerInvoice()
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& line = *dm->tbkrcsbody;
    TtbTable& customers = *dm->tbKRARMAIN;
    TtbTable& invoices = *dm->tbKRARINVS;
    TtbTable& station = *dm->tbkrcsstat;

    // BD_UPDATE set to Y marks a line that already has its invoice, so a second call for it does
    // nothing.
    const double amount = number(line, "BD_EXT");
    if (text(head, "HD_TYPE") == QLatin1String("A") || amount == 0
        || text(line, "BD_UPDATE") == QLatin1String("Y"))
        return;
    const QString customer = text(head, "HD_CODE");
    if (!locate(customers, QStringLiteral("CODE"), {customer})) {
        // Appended directly rather than through deferOnce, because each message names its own
        // amount and transaction. The values go into a single arg call, so a percent sign inside a
        // customer code is not taken for a placeholder.
        DeferredMessages.append(
            QStringLiteral("Customer %1 is not on file: the charge of %2 on transaction# %3 "
                           "made no invoice and stays unposted.")
                .arg(customer.trimmed(), Format(QStringLiteral("%.2f"), amount),
                     FloatToStr(number(line, "BD_TRAN"))));
        return;
    }

    lStatus->setCaption(QStringLiteral("Making invoice for customer code: ") + customer);
    QString description = text(head, "HD_DESC");
    if (isBlank(description)) {
        description = amount > 0
                          ? QStringLiteral("Invoice ") + FloatToStr(number(head, "HD_INVNUM"))
                                + QStringLiteral("Tran ") + FloatToStr(number(line, "BD_TRAN"))
                          : QStringLiteral("Credit");
    }
    // With OrderDesc set, a filled order number replaces the description, even one typed in the
    // header. INV_OTH_NUM receives the order number either way.
    const QString orderNumber = text(head, "HD_ORDNUM");
    if (Form1->OrderDesc && !isBlank(orderNumber))
        description = orderNumber;

    if (!invoices.Active())
        invoices.Open();
    invoices.Append();
    field(invoices, "INV_CODE").setAsString(customer);
    field(invoices, "INV_STORE").setAsString(text(head, "HD_STAT"));
    field(invoices, "INV_ACCT_NUM").setAsFloat(number(station, "TN_ACCT1"));
    field(invoices, "INV_ACCT_DEP").setAsString(text(station, "TN_DEPT1"));
    field(invoices, "INV_DATE").setAsDate(field(head, "HD_DATE").AsDate());
    field(invoices, "INV_DESC").setAsString(description);
    field(invoices, "INV_NUM").setAsFloat(number(head, "HD_INVNUM"));
    field(invoices, "INV_OTH_NUM").setAsString(orderNumber);
    field(invoices, "INV_POSTED").setAsString(QStringLiteral("Y"));
    field(invoices, "INV_TERMS").setAsInteger(field(customers, "TERMS").AsInteger());
    // Amounts are stored without a sign and INV_TYPE tells the direction: 40 becomes 40 of type I,
    // and -25 becomes 25 of type C.
    field(invoices, "INV_DISC_AMT").setAsFloat(std::fabs(amount));
    field(invoices, "INV_DBAL").setAsFloat(std::fabs(amount));
    field(invoices, "INV_TYPE").setAsString(amount > 0 ? QStringLiteral("I") : QStringLiteral("C"));
    invoices.Post();

    line.Edit();
    field(line, "BD_UPDATE").setAsString(QStringLiteral("Y"));
    line.Post();

    // The charge moves from the current to the open balance; the total stays.
    customers.Edit();
    // A charge of 30 on balances of 100 current and 50 open leaves 70 and 80, still 150 together.
    // A credit moves the other way, yet NUM_OPEN rises for it too, since it also adds an invoice
    // row.
    field(customers, "CUR_AR").setAsCurrency(field(customers, "CUR_AR").AsCurrency() - amount);
    field(customers, "OPEN_BAL").setAsCurrency(field(customers, "OPEN_BAL").AsCurrency() + amount);
    field(customers, "NUM_OPEN").setAsFloat(number(customers, "NUM_OPEN") + 1);
    customers.Post();
}

// Opens a long receivable for the current line, with the original amount and the balance both
// starting at BD_EXT. The sign is kept here, unlike in PostCustomerInvoice. A sale without a
// positive invoice number gets no row.
void TwKRCSRSET::PostLongReceivable()
{
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& line = *dm->tbkrcsbody;
    TtbTable& receivables = *dm->tbKRARLONG;

    if (!(number(head, "HD_INVNUM") > 0))
        return;
    if (!receivables.Active())
        receivables.Open();
    receivables.Append();
    field(receivables, "CODE").setAsString(text(head, "HD_CODE"));
    field(receivables, "NUM").setAsFloat(number(head, "HD_INVNUM"));
    field(receivables, "ORG").setAsFloat(number(line, "BD_EXT"));
    field(receivables, "BAL").setAsFloat(number(line, "BD_EXT"));
    field(receivables, "TYPE").setAsString(QStringLiteral("L"));
    field(receivables, "SDATE").setAsDate(field(head, "HD_DATE").AsDate());
    receivables.Post();
}

namespace {

// Which field of Dest each field of Source goes to, worked out once for a pair
// of tables as they are open now: a reset copies tens of thousands of rows
// between the same few pairs.
struct CopyPlan
{
    // QPointer turns null when its table is destroyed, so a new table at the same address cannot
    // match an old plan. The field pointers below are plain ones and may be used only after fits
    // has confirmed the pair.
    QPointer<TtbTable> source, dest;
    QString sourceFile, destFile;
    int sourceFields = 0, destFields = 0;
    std::vector<std::pair<TField*, TField*>> fields;

    bool fits(TtbTable& from, TtbTable& to) const
    {
        // The same component can be reopened on another file or layout, so the file names and
        // field counts are compared as well as the table objects.
        return source == &from && dest == &to && sourceFields == from.FieldCount()
               && destFields == to.FieldCount() && sourceFile == from.TableName()
               && destFile == to.TableName();
    }
};

const CopyPlan& copyPlan(TtbTable& Source, TtbTable& Dest)
{
    // The list is static and outlives a single reset. The returned reference points into it and
    // holds only until the next call that adds or erases a plan, so callers use it at once.
    static std::vector<CopyPlan> plans;
    for (const CopyPlan& plan : plans) {
        if (plan.fits(Source, Dest))
            return plan;
    }
    // Reached only when no plan fits: drops plans whose tables are gone and the outdated plan for
    // this same pair, so the list keeps at most one per pair.
    std::erase_if(plans, [&](const CopyPlan& plan) {
        return !plan.source || !plan.dest || (plan.source == &Source && plan.dest == &Dest);
    });
    CopyPlan plan{
        &Source,           &Dest, Source.TableName(), Dest.TableName(), Source.FieldCount(),
        Dest.FieldCount(), {}};
    for (TField* from : Source.Fields()) {
        // Calculated fields hold no stored value, so they are neither read from Source nor,
        // further down, written to Dest.
        if (from->Calculated())
            continue;
        // The history layouts end before the newest header fields; a field that
        // Dest does not hold is a layout difference, not a failure.
        TField* to = Dest.FindField(from->FieldName());
        if (!to || to->Calculated())
            continue;
        plan.fields.emplace_back(from, to);
    }
    plans.push_back(std::move(plan));
    return plans.back();
}

} // namespace

// Appends one row to Dest and fills it by matching field names. Both tables must be open, and
// Source must stand on the row to copy.
void TwKRCSRSET::CopyRow(TtbTable& Source, TtbTable& Dest)
{
    Dest.Append();
    for (const auto& [from, to] : copyPlan(Source, Dest).fields) {
        // Each field has its own try, so one that fails is reported and the remaining fields are
        // still copied.
        try {
            // A null is not written, which leaves the Dest field as Append set it up.
            if (from->IsNull())
                continue;
            to->setValueOf(*from);
        } catch (const Exception& error) {
            // The reset runs in one transaction: no dialog until it is over. A
            // stored value that does not fit its field has no text to show.
            QString value;
            // Reading the value for the message can fail for the same reason as the copy, and then
            // the message goes out with an empty value.
            try {
                value = from->AsString();
            } catch (const Exception&) {
            }
            DeferredMessages.append(QStringLiteral("%1 of %2 not copied to %3: %4 (%5)")
                                        .arg(from->FieldName(), Source.TableName(),
                                             Dest.TableName(), value, error.Message()));
        }
    }
    // The row is posted even when some fields failed. An exception from Post itself is not caught
    // here and reaches the caller.
    Dest.Post();
}
