// Tests of the shipped demo store's customer data: what a newcomer needs to try
// the lookups, customer maintenance and rewards is there and consistent.
#include "tools/tavrostore/demo_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

using namespace tavro::storetool;

namespace {

QString demoDir()
{
    return QDir(qEnvironmentVariable("TAVRO_SOURCE_DIR", QStringLiteral(TAVRO_TEST_SOURCE_DIR)))
        .filePath(QStringLiteral("demo"));
}

QSet<QString> valuesOf(const QList<DemoTable>& tables, const char* table, const char* field)
{
    QSet<QString> values;
    for (const DemoTable& t : tables) {
        if (t.table->name != QLatin1String(table))
            continue;
        for (const DemoRow& row : t.rows) {
            for (const DemoValue& value : row.values) {
                if (value.field->name == QLatin1String(field))
                    values.insert(value.value.toString());
            }
        }
    }
    return values;
}

TEST(ShippedDemoCustomers, HoldFlaggedCustomersRewardedItemsAndTheirButtons)
{
    const QList<DemoTable> tables = readDemoData(demoDir());
    EXPECT_TRUE(valuesOf(tables, "KRARMAIN", "FLAG").contains(QStringLiteral("Y")));
    EXPECT_TRUE(valuesOf(tables, "KRARMAIN", "FLAG").contains(QStringLiteral("L")));
    const QSet<QString> items = valuesOf(tables, "KRINMAIN", "CODE");
    for (const QString& rewarded : valuesOf(tables, "KRCRITEM", "ITEM_CODE"))
        EXPECT_TRUE(items.contains(rewarded)) << rewarded.toStdString();
    const QSet<QString> customers = valuesOf(tables, "KRARMAIN", "CODE");
    const std::pair<const char*, const char*> customerCodes[] = {{"KRCRHIST", "CUST_CODE"},
                                                                 {"KRINHIST", "CUST_VEND"},
                                                                 {"KRARCONT", "CODE"},
                                                                 {"KRARINFO", "INFO_CUST"}};
    for (const auto& [table, field] : customerCodes) {
        for (const QString& code : valuesOf(tables, table, field))
            EXPECT_TRUE(customers.contains(code)) << table << " " << code.toStdString();
    }

    QFile settings(QDir(demoDir()).filePath(QStringLiteral("Tillbrook.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("CustomerRewards=1"));

    QFile page(QDir(demoDir()).filePath(QStringLiteral("pages/customers.page")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray text = page.readAll();
    for (const char* code : {"FC", "LP", "MC", "CC", "IL", "FU"})
        EXPECT_TRUE(text.contains(QByteArray("function | ") + code + " |")) << code;
}

} // namespace
