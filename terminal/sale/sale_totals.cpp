// The running sale's totals rebuilt from its lines. Terminal layer (the sale's core).
#include "terminal/sale/sale_totals.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/numbers.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/sale_tax.h"
#include "terminal/sale/shared_services.h"
#include "terminal/sale/tender_rules.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

// Rebuilds the header's totals and the screen's counts from the stored lines, trusting none of the
// sums held before. Item lines feed the amounts, cost and discounts, and tender lines feed the
// amount paid. Tax by category is added line by line during the pass; otherwise the whole sale is
// taxed afterwards, from the header just posted. Balance and change are settled last and then
// shown.
void ShowTotals(SaleCore& core)
{
    SaleState& sale = core.context().Sale;
    TtbTable& head = locateSaleHeader(core);
    TtbTable& body = *dm->tbkrcsbody;
    const bool lineTax
        = locateStation(core) && str(*dm->tbkrcsstat, "TAX_TYPE") == QLatin1String("L");

    head.Edit();
    sale.LineCount = 0;
    sale.UnitCount = 0;
    // Cleared because the loop only adds to these fields; a leftover value would be counted twice.
    // HD_BAL is missing here since it is set outright below.
    for (const char* field : {"HD_DISC", "HD_DISCN", "HD_CHANGE", "HD_TAX", "HD_TXBL", "HD_NONTXBL",
                              "HD_TOTAL", "HD_SBTL", "HD_TEND", "HD_COST", "HD_GROSS", "HD_MARGIN",
                              "HD_TAXES1", "HD_TAXES2", "HD_TAXES3", "HD_TAXES4", "HD_TAXES5"})
        setNum(head, field, 0);

    for (body.First(); !body.Eof(); body.Next()) {
        const QString type = str(body, "BD_TYPE");
        if (type == QLatin1String("I") || type == QLatin1String("M")) {
            const double quan = num(body, "BD_QUAN");
            const double ext = num(body, "BD_EXT");
            const double cost = num(body, "BD_COST");
            // Lines with code "NO" stay out of the counts, yet their amounts still enter the
            // totals.
            if (str(body, "BD_TCODE") != QLatin1String("NO")) {
                // Units are whole numbers: a weighed quantity of 1.2 counts as one unit.
                sale.UnitCount += static_cast<int>(Round(quan));
                sale.LineCount += 1;
            }
            addNum(head, "HD_GROSS", ext);
            addNum(head, "HD_COST", cost);
            addNum(head, "HD_MARGIN", ext - cost);
            addNum(head, "HD_SBTL", ext);
            addNum(head, "HD_DISC", num(body, "BD_DISC_AMT"));
            const QString taxable = str(body, "BD_TXBL");
            if (taxable == QLatin1String("Y"))
                addNum(head, "HD_TXBL", ext);
            else if (taxable == QLatin1String("N"))
                addNum(head, "HD_NONTXBL", ext);
            // The line's tax is the line's, from its category and extension: a line
            // whose item has left the item file meanwhile is taxed all the same.
            if (lineTax && taxable == QLatin1String("Y")) {
                CalcLineTax(core, body);
                // Taxing the line may have posted the header, while an exempt sale leaves it in
                // edit mode, so the state decides whether to reopen it.
                if (head.State() != dsEdit)
                    head.Edit();
            }
            // A lowered price counts as discount on top of BD_DISC_AMT: 10.00 down to 8.00 on a
            // quantity of 3 adds 6.00.
            addNum(head, "HD_DISC", (num(body, "BD_ORG_PRICE") - num(body, "BD_PRICE")) * quan);
        } else if (type == QLatin1String("T")) {
            addNum(head, "HD_TEND", Round2(num(body, "BD_EXT")));
        }
    }

    // Replaces any total the line tax set on the way, when the later lines were not yet in the
    // sums.
    setNum(head, "HD_TOTAL", Round2(num(head, "HD_TAX")) + num(head, "HD_SBTL"));
    const RecalcBalance settled = recalcBalance(num(head, "HD_TOTAL"), num(head, "HD_TEND"));
    setNum(head, "HD_BAL", settled.balance);
    setNum(head, "HD_CHANGE", settled.change);
    head.Post();

    if (!lineTax) {
        CalcSaleTax(core);
        // The sale tax sets the balance from its new total; change is settled on
        // that final total, not on the one before the tax.
        const RecalcBalance final = recalcBalance(num(head, "HD_TOTAL"), num(head, "HD_TEND"));
        // The sale tax has posted the header, so it needs an edit of its own.
        head.Edit();
        setNum(head, "HD_BAL", final.balance);
        setNum(head, "HD_CHANGE", final.change);
        head.Post();
    }

    core.screen().ShowBalance(QStringLiteral("Balance"), Round2(num(head, "HD_BAL")),
                              BalanceColour::Red);
    core.screen().ShowLineCounts(lineCountsCaption(sale.LineCount, sale.UnitCount));
}

} // namespace tavro::terminal
