// The sale screen's kitchen tickets: the unsent item lines of the running sale
// go to up to five kitchen printers by category pattern, one ticket each, and
// are flagged as sent. Terminal layer (TForm1).
#include "terminal/sale/kitchen_tickets.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

#include <QList>

#include <array>

using namespace tavro::terminal;

namespace {

const QString yes = QStringLiteral("Y");

struct UnsentLine
{
    int position = 0; // among the sale's lines, first = 0
    std::bitset<kitchenPrinterCount> tickets;
};

} // namespace

void TForm1::KitchenTickets()
{
    const tavro::terminal::TerminalSettings& settings = Settings();
    if (!locateStation(Core()))
        return;
    TtbTable& stat = *dm->tbkrcsstat;
    TtbTable& head = locateSaleHeader(Core());
    TtbTable& body = *dm->tbkrcsbody;

    std::array<QString, kitchenPrinterCount> patterns;
    for (int k = 0; k < kitchenPrinterCount; ++k) {
        const TField& field = stat.FieldByName(QStringLiteral("IPR_CAT%1").arg(k + 1));
        if (!field.IsNull())
            patterns[k] = field.AsString();
    }

    std::array<QStringList, kitchenPrinterCount> tickets;
    QList<UnsentLine> unsent;
    int position = 0;
    for (body.First(); !body.Eof(); body.Next(), ++position) {
        if (body.FieldByName(QStringLiteral("BD_IPR")).AsString() == yes
            || body.FieldByName(QStringLiteral("BD_TYPE")).AsString() != QLatin1String("I"))
            continue;
        const auto match
            = kitchenTicketsFor(body.FieldByName(QStringLiteral("BD_CAT")).AsString(), patterns);
        const QString line
            = kitchenItemLine(body.FieldByName(QStringLiteral("BD_QUAN")).AsFloat(),
                              body.FieldByName(QStringLiteral("BD_DESC")).AsString());
        for (int k = 0; k < kitchenPrinterCount; ++k) {
            if (match[k])
                tickets[k] << line;
        }
        unsent << UnsentLine{position, match};
    }
    if (unsent.isEmpty())
        return;

    const KitchenTicketSale sale{head.FieldByName(QStringLiteral("HD_OPER")).AsString(),
                                 head.FieldByName(QStringLiteral("HD_STAT")).AsString(),
                                 head.FieldByName(QStringLiteral("HD_CODE")).AsString(),
                                 head.FieldByName(QStringLiteral("HD_STIME")).AsTime(),
                                 head.FieldByName(QStringLiteral("HD_TRAN")).AsFloat()};
    std::bitset<kitchenPrinterCount> failed;
    QStringList failures;
    for (int k = 0; k < kitchenPrinterCount; ++k) {
        const QString& printer = settings.RemotePrinters[k];
        if (tickets[k].isEmpty() || printer.isEmpty())
            continue;
        try {
            PrintLines(kitchenTicketLines(sale, tickets[k], settings.EndLines), printer);
        } catch (const Exception& e) {
            failed[k] = true;
            failures << QStringLiteral("The kitchen ticket for %1 could not be printed: %2")
                            .arg(printer, e.Message());
        }
    }

    // A line is flagged only when every ticket it went on was printed, so a
    // failed ticket's lines go to the kitchen again the next time the sale is
    // finished; a line without a ticket or printer counts as sent.
    position = 0;
    auto next = unsent.cbegin();
    for (body.First(); !body.Eof() && next != unsent.cend(); body.Next(), ++position) {
        if (position != next->position)
            continue;
        if ((next->tickets & failed).none()) {
            body.Edit();
            body.FieldByName(QStringLiteral("BD_IPR")).setAsString(yes);
            body.Post();
        }
        ++next;
    }

    for (const QString& failure : failures)
        MessageOk(failure, QStringLiteral("TavroPOS Error"));
}
