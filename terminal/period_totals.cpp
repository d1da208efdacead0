// The month-and-year families of a row, moved together. Terminal layer.
#include "terminal/period_totals.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"

#include <charconv>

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

namespace {

// family + slot, named on the stack: the reset moves thousands of these.
class SlotName
{
public:
    SlotName(const QString& family, int slot)
    {
        if (family.size() + 3 > qsizetype(sizeof(m_buffer))) {
            m_long = PeriodTotals::slotField(family, slot).toLatin1();
            m_view = QLatin1StringView(m_long);
            return;
        }
        char* end = m_buffer;
        for (const QChar c : family)
            *end++ = c.toLatin1();
        end = std::to_chars(end, m_buffer + sizeof(m_buffer), slot).ptr;
        m_view = QLatin1StringView(m_buffer, end - m_buffer);
    }
    QLatin1StringView view() const { return m_view; }

private:
    char m_buffer[48];
    QByteArray m_long;
    QLatin1StringView m_view;
};

} // namespace

void PeriodTotals::add(const QString& family, double amount)
{
    TField& monthField = m_table.FieldByName(SlotName(family, m_month).view());
    TField& yearField = m_table.FieldByName(SlotName(family, yearSlot).view());
    monthField.setAsFloat(monthField.AsFloat() + amount);
    yearField.setAsFloat(yearField.AsFloat() + amount);
}

QString PeriodTotals::slotField(const QString& family, int slot)
{
    return family + QString::number(slot);
}

} // namespace tavro::terminal
