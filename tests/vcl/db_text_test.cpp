// Tests of the data-bound label: it shows its field in the field's display form
// and follows the row as the table moves and posts.
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/vcl/db_text.h"
#include "tests/support/store_fixture.h"

#include <gtest/gtest.h>

namespace {

tavro::db::TableDef headers()
{
    using tavro::db::FieldType;
    return {QStringLiteral("HEADS"),
            {{QStringLiteral("TRAN"), FieldType::Float, 0},
             {QStringLiteral("NAME"), FieldType::String, 10},
             {QStringLiteral("BAL"), FieldType::Money, 0}},
            {{QStringLiteral("TRAN"), {QStringLiteral("TRAN")}, true}}};
}

} // namespace

TEST(DBText, ShowsTheFieldInItsDisplayFormAndFollowsTheRow)
{
    StoreFixture store({headers()});
    TtbTable table;
    table.setTableName(QStringLiteral("HEADS"));
    table.setIndexFieldNames(QStringLiteral("TRAN"));
    TDataSource source;
    source.setDataSet(&table);
    TDBText tran(nullptr, QStringLiteral("tran"));
    TDBText balance(nullptr, QStringLiteral("balance"));
    tran.setDataSource(&source);
    tran.setDataField(QStringLiteral("TRAN"));
    balance.setDataSource(&source);
    balance.setDataField(QStringLiteral("bal"));
    EXPECT_EQ(tran.Caption(), QString()); // closed

    table.Open();
    for (int i = 1; i <= 2; ++i) {
        table.Append();
        table.FieldByName(QStringLiteral("TRAN")).setAsFloat(i);
        table.FieldByName(QStringLiteral("BAL")).setAsFloat(1234.5 * i);
        table.Post();
    }
    table.First();
    EXPECT_EQ(tran.Caption(), QStringLiteral("1"));
    EXPECT_EQ(balance.Caption(), QStringLiteral("$1,234.50"));
    table.Next();
    EXPECT_EQ(tran.Caption(), QStringLiteral("2"));

    table.Edit();
    table.FieldByName(QStringLiteral("BAL")).setAsFloat(-4.5);
    table.Post();
    EXPECT_EQ(balance.Caption(), QStringLiteral("($4.50)"));

    // A number shown before is shown again after the table was closed or emptied.
    table.Close();
    EXPECT_EQ(balance.Caption(), QString());
    table.Open();
    table.Last();
    EXPECT_EQ(balance.Caption(), QStringLiteral("($4.50)"));
    balance.setDisplayFormat(QStringLiteral("%.1f"));
    EXPECT_EQ(balance.Caption(), QStringLiteral("-4.5"));
    table.Edit();
    table.FieldByName(QStringLiteral("BAL")).Clear();
    table.Post();
    EXPECT_EQ(balance.Caption(), QStringLiteral("0.0"));
    table.First();
    EXPECT_EQ(balance.Caption(), QStringLiteral("1234.5"));

    TDBText unknown(nullptr, QStringLiteral("unknown"));
    unknown.setDataSource(&source);
    unknown.setDataField(QStringLiteral("NOSUCH"));
    EXPECT_EQ(unknown.Caption(), QString());
}
