// ShowTotals: rebuilds the running sale's header totals from its stored lines
// and shows the balance and the counts.
// Terminal layer (TForm1's sale section).
#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/vcl/label.h"
#include "terminal/sale/receipt_lines.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale_services.h"
#include "terminal/sale/tender_rules.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"

#include <QColor>

#include <cmath>

using namespace tavro::db;

void TForm1::ShowTotals()
{
    tavro::terminal::SaleState& sale = Context().Sale;
    TtbTable* head = &tavro::terminal::locateSaleHeader(Core());
    TtbTable* body = dm->tbkrcsbody;
    TtbTable* item = dm->tbkrinmain;
    const bool lineTax = tavro::terminal::locateStation(Core())
                         && str(*dm->tbkrcsstat, "TAX_TYPE") == QLatin1String("L");

    head->Edit();
    sale.LineCount = 0;
    sale.UnitCount = 0;
    for (const char* field : {"HD_DISC", "HD_DISCN", "HD_CHANGE", "HD_TAX", "HD_TXBL", "HD_NONTXBL",
                              "HD_TOTAL", "HD_SBTL", "HD_TEND", "HD_COST", "HD_GROSS", "HD_MARGIN",
                              "HD_TAXES1", "HD_TAXES2", "HD_TAXES3", "HD_TAXES4", "HD_TAXES5"})
        head->FieldByName(QString::fromLatin1(field)).setAsFloat(0);

    item->setIndexFieldNames(QStringLiteral("CODE"));
    for (body->First(); !body->Eof(); body->Next()) {
        const QString type = body->FieldByName(QStringLiteral("BD_TYPE")).AsString();
        // The line tax reads the item; when the item is no longer on file no
        // other item's row may stand in for it.
        bool itemFound = false;
        if (type == QLatin1String("I"))
            itemFound = item->FindKey({body->FieldByName(QStringLiteral("BD_ITEM")).AsString()});
        if (type == QLatin1String("I") || type == QLatin1String("M")) {
            const double quan = num(*body, "BD_QUAN");
            const double ext = num(*body, "BD_EXT");
            const double cost = num(*body, "BD_COST");
            if (body->FieldByName(QStringLiteral("BD_TCODE")).AsString() != QLatin1String("NO")) {
                sale.UnitCount += static_cast<int>(Round(quan));
                sale.LineCount += 1;
            }
            addNum(*head, "HD_GROSS", ext);
            addNum(*head, "HD_COST", cost);
            addNum(*head, "HD_MARGIN", ext - cost);
            addNum(*head, "HD_SBTL", ext);
            addNum(*head, "HD_DISC", num(*body, "BD_DISC_AMT"));
            const QString taxable = body->FieldByName(QStringLiteral("BD_TXBL")).AsString();
            if (taxable == QLatin1String("Y"))
                addNum(*head, "HD_TXBL", ext);
            else if (taxable == QLatin1String("N"))
                addNum(*head, "HD_NONTXBL", ext);
            if (lineTax && taxable == QLatin1String("Y")
                && (itemFound || type == QLatin1String("M"))) {
                CalcLineTax();
                if (head->State() != dsEdit)
                    head->Edit();
            }
            addNum(*head, "HD_DISC", (num(*body, "BD_ORG_PRICE") - num(*body, "BD_PRICE")) * quan);
        } else if (type == QLatin1String("T")) {
            addNum(*head, "HD_TEND", Round2(num(*body, "BD_EXT")));
        }
    }

    head->FieldByName(QStringLiteral("HD_TOTAL"))
        .setAsFloat(Round2(num(*head, "HD_TAX")) + num(*head, "HD_SBTL"));
    const tavro::terminal::RecalcBalance settled
        = tavro::terminal::recalcBalance(num(*head, "HD_TOTAL"), num(*head, "HD_TEND"));
    head->FieldByName(QStringLiteral("HD_BAL")).setAsFloat(settled.balance);
    head->FieldByName(QStringLiteral("HD_CHANGE")).setAsFloat(settled.change);
    head->Post();

    if (!lineTax) {
        CalcSaleTax();
        // The sale tax sets the balance from its new total; change is settled
        // on that final total, not on the one before the tax.
        const tavro::terminal::RecalcBalance final
            = tavro::terminal::recalcBalance(num(*head, "HD_TOTAL"), num(*head, "HD_TEND"));
        head->Edit();
        head->FieldByName(QStringLiteral("HD_BAL")).setAsFloat(final.balance);
        head->FieldByName(QStringLiteral("HD_CHANGE")).setAsFloat(final.change);
        head->Post();
    }

    lTitle->setFontColor(Qt::red);
    lBalance->setFontColor(Qt::red);
    lTitle->setCaption(QStringLiteral("Balance"));
    lBalance->setCaption(Format(QStringLiteral("%11.2m"), Round2(num(*head, "HD_BAL"))));
    llines->setCaption(tavro::terminal::lineCountsCaption(sale.LineCount, sale.UnitCount));
}
