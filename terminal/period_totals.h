// PeriodTotals: the month-and-year families of a row (SALES1..13, UNITS_SOLD1..13
// ...): every amount goes to the slot of a month and to slot 13, the year, at
// once. Terminal layer; a plain piece over the current row of any table.
#pragma once

#include <QDate>
#include <QString>

class TtbTable;

namespace tavro::terminal {

class PeriodTotals
{
public:
    // The month slot is that of `date` (a sale's HD_DATE); an empty date has no
    // month and throws EConvertError before anything is written.
    PeriodTotals(TtbTable& table, const QDate& date);

    int month() const { return m_month; }

    // family + month and family + "13" both move by `amount`; a return passes a
    // negative amount and so subtracts.
    void add(const QString& family, double amount);

    // "SALES" and 3 give "SALES3".
    static QString slotField(const QString& family, int slot);

private:
    TtbTable& m_table;
    int m_month = 0;
};

} // namespace tavro::terminal
