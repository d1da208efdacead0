// The month-and-year families of a row, moved together. Terminal layer.
#include "terminal/period_totals.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"

namespace tavro::terminal {

namespace {
constexpr int yearSlot = 13;
}

PeriodTotals::PeriodTotals(TtbTable& table, const QDate& date)
    : m_table(table)
    , m_month(date.isValid() ? date.month() : 0)
{
    if (m_month < 1 || m_month > 12)
        throw EConvertError(QStringLiteral("Period totals need a date; the date is empty"));
}

void PeriodTotals::add(const QString& family, double amount)
{
    // Named on the stack: the reset moves thousands of these.
    TField& monthField = tavro::db::fieldAt(m_table, family, m_month);
    TField& yearField = tavro::db::fieldAt(m_table, family, yearSlot);
    monthField.setAsFloat(monthField.AsFloat() + amount);
    yearField.setAsFloat(yearField.AsFloat() + amount);
}

QString PeriodTotals::slotField(const QString& family, int slot)
{
    return family + QString::number(slot);
}

} // namespace tavro::terminal
