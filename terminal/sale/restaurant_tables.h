// Restaurant tables: the floor plan (KRRETABL) with each table's occupation
// (KRCSTABL: a row per table that has a running sale), what a click on a table
// leads to, and the seating and freeing of a sale's table. A table is occupied
// while its sale is open (an open sale or a saved order); once the sale is
// closed or deleted the table is free again. Terminal layer (the sale's core).
#pragma once

#include <QList>
#include <QString>

namespace tavro::terminal {

class SaleCore;

// A header of one of these types is a sale still open at its table: "O" a
// running sale or kept open order, "S" an order, and an empty or blank type.
bool isOpenSaleType(const QString& type);

// One table of the plan as it is drawn.
struct PlanTable
{
    QString code;
    QString type; // "R" rectangle, "C" circle, anything else a diamond
    int seats = 0;
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    bool occupied = false;
};

// The plan in table-code order. Occupations of sales that have been closed or
// deleted (at this terminal or another) are removed first, so those tables are
// drawn free; an occupation whose sale is no longer on file stays until its table
// is clicked, which reports it.
QList<PlanTable> tablePlan();

// What a click on a table finds.
enum class TableState {
    Unknown, // the code is not on the plan (removed meanwhile)
    Free,
    Taken,   // an open sale is seated there: tran
    Closed,  // its sale has been closed or deleted since the plan was drawn: tran
    Missing, // its occupation names a transaction that is no longer on file: tran
};
struct TableStatus
{
    TableState state = TableState::Unknown;
    double tran = 0;
};
TableStatus tableStatus(const QString& code);

// A taken table's open sale Tran comes to this terminal's screen: a sale running
// here leaves the screen (it stays stored as it was) and Tran runs instead. A
// sale seated at another station runs at this one from now on, so its tenders
// go to this station's shift. False, and nothing changes, when the sale is no
// longer open (closed or deleted at another terminal meanwhile). The caller
// then shows it with ReloadSale.
bool takeUpTableSale(SaleCore& core, double Tran);

// Removes every occupation of the table (a stale or closed sale's).
void freeTable(const QString& code);
// Removes the occupations of sale Tran: its table is free again.
void freeTablesOf(double Tran);

// Records sale Tran at the table, in one transaction with the check that no
// other open sale took the table meanwhile (another terminal); false when one
// did, and nothing is written.
bool seatSale(double Tran, const QString& code);

// StartSale's step for a sale started from the plan: seats the running sale at
// the context's TableCode, or tells the operator that another station took the
// table first; the table no longer waits either way.
void seatRunningSale(SaleCore& core);

// FinishSale's step: a sale that ended closed or deleted (any type but an open
// one) frees its table; a kept order stays at it.
void releaseTableOfSale(const QString& type, double Tran);

} // namespace tavro::terminal
