// Finding a customer for the sale. Terminal layer (the sale's core).
#include "terminal/sale/customer_lookup.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/shared_services.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using tavro::db::integer;
using tavro::db::setStr;
using tavro::db::str;

// Brings a chosen customer into the sale: turns its flag into a notice, copies its bill-to data to
// the sale's header and limits the purchase history to its rows. assignCustomerToSale finds the
// customer, posts the header, then updates the context, and last has customerBlockLines format the
// receipt block. The history range stays on the module's table after limitPurchaseHistory returns,
// until endPurchaseHistory takes it off.
std::optional<CustomerFlagNotice> customerFlagNotice(const QString& flag, const QString& mess1,
                                                     const QString& mess2, const QString& mess3)
{
    // The three lines were stored padded to their 40 characters, so that joined
    // they read apart; a store that keeps no trailing blanks gets one blank
    // between lines that would otherwise run together.
    QString text;
    for (const QString& part : {mess1, mess2, mess3}) {
        if (part.isEmpty())
            continue;
        if (!text.isEmpty() && !text.back().isSpace() && !part.front().isSpace())
            text += QLatin1Char(' ');
        text += part;
    }
    if (flag == QLatin1String("Y"))
        return CustomerFlagNotice{text, QStringLiteral("Customer Flag"), false};
    if (flag == QLatin1String("L"))
        return CustomerFlagNotice{text, QStringLiteral("Customer Lock"), true};
    return std::nullopt;
}

QStringList customerBlockLines(const BillTo& billTo)
{
    QStringList lines{QStringLiteral("Code: ") + billTo.code, billTo.name, billTo.add1};
    if (!billTo.add2.isEmpty())
        lines << billTo.add2;
    lines << billTo.city + QStringLiteral(", ") + billTo.state + QLatin1Char(' ') + billTo.zip;
    for (QString& line : lines)
        line = CenterText(line, receiptWidth);
    // Added after the loop, so the closing line stays empty instead of going through CenterText.
    lines << QString();
    return lines;
}

AssignedCustomer assignCustomerToSale(SaleCore& core, const QString& Code)
{
    TtbTable& customers = *dm->tbKRARMAIN;
    // The customer must be found before the header is touched, because the copies below read the
    // fields of the row this search stands on.
    if (!findOn(customers, QStringLiteral("CODE"), {Code}))
        throw EDatabaseError(QStringLiteral("The customer %1 is not on file.").arg(Code));
    TtbTable& head = locateSaleHeader(core);
    head.Edit();
    try {
        setStr(head, "HD_CODE", str(customers, "CODE"));
        setStr(head, "HD_BNAME", str(customers, "NAME"));
        setStr(head, "HD_BADD1", str(customers, "ADD1"));
        setStr(head, "HD_BADD2", str(customers, "ADD2"));
        setStr(head, "HD_BCITY", str(customers, "CITY"));
        setStr(head, "HD_BSTATE", str(customers, "STATE"));
        setStr(head, "HD_BZIP", str(customers, "ZIP"));
        const QString taxAuth = str(customers, "TAX_AUTH");
        // A customer without a tax authority leaves the header's own HD_TAX_AUTH as it was.
        if (tavro::rtl::FilledBeyondBlanks(taxAuth, 6))
            setStr(head, "HD_TAX_AUTH", taxAuth);
        head.Post();
    } catch (...) {
        // Drops the half-filled edit so that the header is not left in edit mode, then passes the
        // error on to the caller.
        head.Cancel();
        throw;
    }
    const int level = integer(customers, "LEVEL");
    // Set only after the header is posted, so a failed post leaves the context with its former
    // customer and price level.
    core.context().setCustomer(str(head, "HD_CODE"), level == 0 ? 1 : level);

    AssignedCustomer assigned;
    assigned.taxExempt = str(customers, "TXBL") == QLatin1String("N");
    // Read back from the header rather than the customer row, so the receipt shows what the sale
    // has stored.
    assigned.receiptLines = customerBlockLines(
        {str(head, "HD_CODE"), str(head, "HD_BNAME"), str(head, "HD_BADD1"), str(head, "HD_BADD2"),
         str(head, "HD_BCITY"), str(head, "HD_BSTATE"), str(head, "HD_BZIP")});
    return assigned;
}

void limitPurchaseHistory(Tdm& module, const QString& Code)
{
    TtbTable& history = *module.tbKRINHIST;
    if (!history.Active())
        history.Open();
    // The range below applies to the current index, so the index has to be chosen first.
    if (history.IndexName() != QLatin1String("2 - CUST_VEND"))
        history.setIndexName(QStringLiteral("2 - CUST_VEND"));
    history.SetRange({Code}, {Code});
}

void endPurchaseHistory(Tdm& module)
{
    TtbTable& history = *module.tbKRINHIST;
    // The table stays open and keeps its index; only the range goes.
    if (history.Active())
        history.CancelRange();
}

} // namespace tavro::terminal
