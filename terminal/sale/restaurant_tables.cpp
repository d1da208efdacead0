// Restaurant tables: plan, occupation, seating and freeing. Terminal layer (the
// sale's core).
#include "terminal/sale/restaurant_tables.h"

#include "platform/db/field_access.h"
#include "platform/db/filter_parser.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/own_views.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/tillbrookdm.h"

#include <QSet>

#include <memory>
#include <optional>

namespace tavro::terminal {

using tavro::db::integer;
using tavro::db::num;
using tavro::db::str;

namespace {

// Occupation rows name sales, and a table counts as taken or free by the type of the header that
// saleOf looks up for them. Seating runs from seatRunningSale to seatSale, which checks and writes
// in one transaction; freeing runs through freeTable or freeTablesOf to deleteAll. Drawing the
// plan also writes, because tablePlan first clears the occupations of closed sales. The functions
// open views of their own for this, except takeUpTableSale, which moves and edits the shared
// header table in dm.
std::unique_ptr<TtbTable> occupations()
{
    return openOwnView(QStringLiteral("KRCSTABL"), QStringLiteral("TBL_CODE"));
}

std::unique_ptr<TtbTable> headers()
{
    return openOwnView(QStringLiteral("KRCSHEAD"), QStringLiteral("HD_TRAN"));
}

TtbSession& session()
{
    return dm ? *dm->tbSession1 : TtbSession::defaultSession();
}

// The sale an occupation names: open, closed, or no longer on file.
enum class SaleOf { Open, Closed, Missing };
SaleOf saleOf(TtbTable& heads, double tran)
{
    // The key is matched against the view's index, so `heads` must be ordered by HD_TRAN, as
    // headers() opens it.
    if (!heads.FindKey({tran}))
        return SaleOf::Missing;
    // A sale marked "D" whose header is still on file is Closed; it becomes Missing only when that
    // header is removed.
    return isOpenSaleType(str(heads, "HD_TYPE")) ? SaleOf::Open : SaleOf::Closed;
}

// Deletes every row of `view` (its range or filter) in one transaction.
void deleteAll(TtbTable& view)
{
    if (view.IsEmpty())
        return;
    TtbTransaction transaction(view.Session());
    view.First();
    // There is no Next here: the loop relies on Delete leaving the view on the following row, and
    // a Next would skip rows.
    while (!view.Eof())
        view.Delete();
    transaction.Commit();
}

} // namespace

bool isOpenSaleType(const QString& type)
{
    // The last test accepts an empty string or a single space. "D" sorts above a space and equals
    // neither letter, so it is not open.
    return type == QLatin1String("O") || type == QLatin1String("S") || !(type > QLatin1String(" "));
}

QList<PlanTable> tablePlan()
{
    QSet<QString> occupied;
    // Closed sales are only noted during the walk and freed after both views are gone, so no row
    // disappears under the cursor.
    QList<double> closed;
    {
        const std::unique_ptr<TtbTable> heads = headers();
        const std::unique_ptr<TtbTable> seated = occupations();
        for (seated->First(); !seated->Eof(); seated->Next()) {
            const double tran = num(*seated, "TBL_TRAN");
            // A missing sale falls to the else branch and keeps its table occupied. A table with
            // one closed and one open row also stays occupied, through the open row.
            if (saleOf(*heads, tran) == SaleOf::Closed)
                closed << tran;
            else
                occupied.insert(str(*seated, "TBL_CODE"));
        }
    }
    if (!closed.isEmpty()) {
        TtbTransaction transaction(session());
        // A sale seated at two tables is listed twice; the first call removes both rows and the
        // second finds none.
        for (const double tran : std::as_const(closed))
            freeTablesOf(tran);
        transaction.Commit();
    }

    QList<PlanTable> plan;
    const std::unique_ptr<TtbTable> tables
        = openOwnView(QStringLiteral("KRRETABL"), QStringLiteral("CODE"));
    for (tables->First(); !tables->Eof(); tables->Next()) {
        PlanTable table;
        table.code = str(*tables, "CODE");
        table.type = str(*tables, "TYPE");
        table.seats = integer(*tables, "NUM_SEATS");
        table.top = integer(*tables, "TOP");
        table.left = integer(*tables, "LEFT");
        table.width = integer(*tables, "WIDTH");
        table.height = integer(*tables, "HEIGHT");
        table.occupied = occupied.contains(table.code);
        plan << table;
    }
    return plan;
}

TableStatus tableStatus(const QString& code)
{
    const std::unique_ptr<TtbTable> tables
        = openOwnView(QStringLiteral("KRRETABL"), QStringLiteral("CODE"));
    if (!tables->FindKey({code}))
        return {};
    const std::unique_ptr<TtbTable> heads = headers();
    const std::unique_ptr<TtbTable> seated = occupations();
    seated->SetRange({code}, {code});
    // An open sale wins at once. Otherwise Missing replaces whatever was noted, while Closed is
    // noted only when nothing was: rows closed 41, missing 42, closed 43 give Missing with 42.
    std::optional<TableStatus> stale;
    for (seated->First(); !seated->Eof(); seated->Next()) {
        const double tran = num(*seated, "TBL_TRAN");
        switch (saleOf(*heads, tran)) {
        case SaleOf::Open:
            return {TableState::Taken, tran};
        case SaleOf::Missing:
            stale = TableStatus{TableState::Missing, tran};
            break;
        case SaleOf::Closed:
            if (!stale)
                stale = TableStatus{TableState::Closed, tran};
            break;
        }
    }
    return stale.value_or(TableStatus{TableState::Free, 0});
}

bool takeUpTableSale(SaleCore& core, double Tran)
{
    SaleContext& context = core.context();
    SaleScreen& screen = core.screen();
    TtbTable& head = *dm->tbkrcshead;
    // Another terminal may have closed the sale, so the header is read afresh before its type is
    // tested.
    head.Refresh();
    if (!findOn(head, QStringLiteral("HD_TRAN"), {Tran}) || !isOpenSaleType(str(head, "HD_TYPE")))
        return false;
    const QString station = context.StationCode();
    // Codes are compared trimmed, so padding alone causes no write. Without a station here the
    // header keeps the one it has.
    if (!station.isEmpty() && Trim(str(head, "HD_STAT")) != Trim(station)) {
        head.Edit();
        // The header is posted before the running sale is touched, so a failed post leaves that
        // sale on the screen.
        try {
            tavro::db::setStr(head, "HD_STAT", station);
            head.Post();
        } catch (...) {
            head.Cancel();
            throw;
        }
    }
    if (context.SaleStarted()) {
        // Off the screen, with its customer box; its rows stay as they are.
        context.finishSale();
        screen.ClearReceipt();
        screen.ShowSaleFinished();
    }
    // startSale asserts that no sale runs, so the earlier one has to be finished first. It sets
    // the number only; the customer is not loaded here.
    context.startSale(Tran);
    screen.ShowSaleStarted();
    return true;
}

void freeTable(const QString& code)
{
    const std::unique_ptr<TtbTable> seated = occupations();
    seated->SetRange({code}, {code});
    deleteAll(*seated);
}

void freeTablesOf(double Tran)
{
    // The rows are picked by sale and not by table code, so a sale seated at several tables leaves
    // them all.
    const std::unique_ptr<TtbTable> seated
        = openOwnView(QStringLiteral("KRCSTABL"), QString(),
                      QStringLiteral("TBL_TRAN = ") + tavro::db::QuotedFilterValue(Tran));
    deleteAll(*seated);
}

bool seatSale(double Tran, const QString& code)
{
    TtbTransaction transaction(session());
    const std::unique_ptr<TtbTable> heads = headers();
    const std::unique_ptr<TtbTable> seated = occupations();
    seated->SetRange({code}, {code});
    for (seated->First(); !seated->Eof(); seated->Next()) {
        const double tran = num(*seated, "TBL_TRAN");
        // The sale's own row and rows of closed or missing sales do not block. Seating 52 passes
        // beside a closed 40 but is refused beside an open 47.
        if (tran != Tran && saleOf(*heads, tran) == SaleOf::Open)
            return false;
    }
    seated->CancelRange();
    seated->Append();
    tavro::db::setNum(*seated, "TBL_TRAN", Tran);
    tavro::db::setStr(*seated, "TBL_CODE", code);
    try {
        seated->Post();
    } catch (...) {
        seated->Cancel();
        throw;
    }
    transaction.Commit();
    return true;
}

void seatRunningSale(SaleCore& core)
{
    SaleState& sale = core.context().Sale;
    const QString code = sale.TableCode;
    // The waiting table is cleared before the attempt, so neither a refusal nor an exception hands
    // it on to the next sale.
    sale.TableAssigned = false;
    sale.TableCode.clear();
    // Tran() asserts a running sale, and it is evaluated only when a table code was waiting.
    if (code.isEmpty() || seatSale(core.context().Tran(), code))
        return;
    core.screen().MessageOk(QStringLiteral("Table ") + code
                                + QStringLiteral(" was taken at another station meanwhile. "
                                                 "This sale is not seated at it."),
                            QStringLiteral("TavroPOS Message"));
}

void releaseTableOfSale(const QString& type, double Tran)
{
    if (!isOpenSaleType(type))
        freeTablesOf(Tran);
}

} // namespace tavro::terminal
