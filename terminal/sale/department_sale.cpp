// Department sales: the department found by key, its line and the header totals
// written in one unit. Terminal layer (the sale's core).
#include "terminal/sale/department_sale.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/exceptions.h"
#include "terminal/sale/lock_retry.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/sale_tax.h"
#include "terminal/sale/shared_services.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

namespace {

// Rings up an amount on a sales department as a line of the running sale. addDepartmentLine
// settles the taxable flag and the tax plan first, then locks the header, and inside one
// transaction takes a line reference, posts the line and posts the header with its new totals. The
// body and header tables belong to the shared data module, so after a failure cancelPending brings
// both back to their stored rows before the operator gets a message.
const QString headerLocked
    = QStringLiteral("Sales Header record is locked. Click OK to try again.");
constexpr int quietTries = 5;

void cancelPending(TtbTable& table) noexcept
{
    // Runs while another failure is being handled, so nothing may escape from here; the function
    // is noexcept and an escaping exception would end the program.
    try {
        if (table.State() == dsEdit || table.State() == dsInsert)
            table.Cancel();
        // A rollback does not read the rows held in memory again.
        if (table.Active() && !table.IsEmpty())
            table.Refresh();
    } catch (...) {
        // The failure being reported already says the line was not added.
    }
}

} // namespace

std::optional<Department> findDepartment(const QString& code)
{
    TtbTable& departments = *dm->tbKRCSSLDP;
    // A department table that is not open counts as not on file, not as an error.
    if (!departments.Active() || !findOn(departments, QStringLiteral("CODE"), {code}))
        return std::nullopt;
    return Department{str(departments, "CODE"), str(departments, "DESC"),
                      integer(departments, "COMM"), str(departments, "TXBL")};
}

QString departmentTaxable(const Department& department, bool customerUntaxed)
{
    return customerUntaxed ? QStringLiteral("N") : department.txbl;
}

std::optional<DepartmentLine> addDepartmentLine(SaleCore& core, const Department& department,
                                                double amount)
{
    TtbTable& body = *dm->tbkrcsbody;
    // The && matters: TXBL is read only once the sale's customer has been located, and a sale
    // without one counts as taxed.
    const bool customerUntaxed
        = locateSaleCustomer(core) && str(*dm->tbKRARMAIN, "TXBL") == QLatin1String("N");
    const QString taxable = departmentTaxable(department, customerUntaxed);
    const double quantity = 1;
    const double ext = quantity * amount;
    // The line's tax is worked out before anything is written and stored with it.
    TaxRates rates = stationTaxRates(core);
    const LineTaxPlan tax
        = planLineTax(rates, str(locateSaleHeader(core), "HD_TAX_AUTH"), department.code, ext,
                      taxable == QLatin1String("Y"), saleIsTaxExempt(core));
    DepartmentLine stored;
    try {
        TtbTable& head = locateSaleHeader(core);
        // The lock first, waited out with no transaction open.
        editWithRetry(head, headerLocked, quietTries);
        TtbTransaction transaction(head.Session());
        // The counter is raised under the header's lock and posted with the line, so two lines of
        // a sale do not take the same reference.
        addNum(head, "HD_REF", lineRefStep);
        stored.lineRef = num(head, "HD_REF");

        body.Append();
        setNum(body, "BD_TRAN", num(head, "HD_TRAN"));
        setNum(body, "BD_QUAN", quantity);
        setNum(body, "BD_REF", stored.lineRef);
        setStr(body, "BD_ITEM", department.code);
        setStr(body, "BD_DESC", department.desc);
        setNum(body, "BD_COMM", department.comm);
        setNum(body, "BD_PRICE", amount);
        setDate(body, "BD_DATE", date(head, "HD_DATE"));
        setStr(body, "BD_STORE", str(head, "HD_STORE"));
        setStr(body, "BD_TYPE", QStringLiteral("M"));
        setStr(body, "BD_TXBL", taxable);
        setStr(body, "BD_CAT", department.code);
        setNum(body, "BD_EXT", ext);
        // The line carries a tax of its own only when rates go by category and the plan worked one
        // out; otherwise BD_TAX is not set here.
        if (rates.byCategory() && tax.lineTax)
            setNum(body, "BD_TAX", *tax.lineTax);
        body.Post();

        // Gross and subtotal move with the line as the totals rebuild counts it.
        addNum(head, "HD_GROSS", ext);
        addNum(head, "HD_SBTL", ext);
        // The whole amount counts as margin, as no cost is taken off it.
        addNum(head, "HD_MARGIN", ext);
        addNum(head, taxable == QLatin1String("Y") ? "HD_TXBL" : "HD_NONTXBL", ext);
        // HD_TAX does not yet include this line, whose tax is applied below. With HD_TXBL 30 after
        // a taxable 10, HD_NONTXBL 5 and HD_TAX 1.60, the total here is 36.60.
        setNum(head, "HD_TOTAL",
               num(head, "HD_TXBL") + num(head, "HD_NONTXBL") + Round2(num(head, "HD_TAX")));
        setNum(head, "HD_BAL", Round2(num(head, "HD_TOTAL")) - Round2(num(head, "HD_TEND")));
        applyLineTax(head, tax);
        head.Post();
        transaction.Commit();
    } catch (const Exception& e) {
        cancelPending(body);
        cancelPending(*dm->tbkrcshead);
        core.screen().MessageOk(QStringLiteral("The department sale was NOT added: ") + e.Message(),
                                QStringLiteral("TavroPOS Message"));
        return std::nullopt;
    }
    stored.item = department.code;
    stored.desc = department.desc;
    stored.extension = ext;
    return stored;
}

} // namespace tavro::terminal
