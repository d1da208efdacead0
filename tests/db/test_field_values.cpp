// Tests of the stored forms of field values.
#include "platform/db/field_values_p.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

TEST(FieldValues, DatesAreStoredInTheirIsoForm)
{
    const tavro::db::FieldDef field{QStringLiteral("SOLD"), tavro::db::FieldType::Date, 0};
    const auto stored = [&](const QDate& date) {
        return tavro::db::values::toStored(field, date, QStringLiteral("T"), true).toString();
    };
    for (const QDate& date : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(2024, 3, 6),
                              QDate(2026, 12, 26), QDate(9999, 12, 31), QDate(10000, 1, 1),
                              QDate(-5, 6, 7)})
        EXPECT_EQ(stored(date), date.toString(Qt::ISODate)) << date.year();
    EXPECT_EQ(stored(QDate()), QString());
}

} // namespace
