// Tests of the rows an operation finds by the context's keys, on a fresh store
// and the real data module: never another row than the context names.
#include "terminal/sale/sale_rows.h"

#include "platform/db/db_errors.h"
#include "platform/db/tbtable.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// Headers, customers and stations have a second row on which a lookup could wrongly stay. Station
// S2 has no shift row, so finding a station does not imply finding its shift.
class SaleRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.addRow("KRCSHEAD", {{"HD_TRAN", 7.0}, {"HD_CODE", "ACME"}});
        fx.addRow("KRCSHEAD", {{"HD_TRAN", 8.0}, {"HD_CODE", "CASH"}});
        fx.addRow("KRARMAIN", {{"CODE", "ACME"}, {"NAME", "Acme"}});
        fx.addRow("KRARMAIN", {{"CODE", "BETA"}, {"NAME", "Beta"}});
        fx.addRow("KRCSOPER", {{"CODE", "OP1"}, {"SECURITY", 3}});
        fx.addRow("KRCSSTAT", {{"CODE", "S1"}});
        fx.addRow("KRCSSTAT", {{"CODE", "S2"}});
        fx.addRow("KRCSZFIL", {{"STN", "S1"}});
        fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
        fx.createDataModule();
    }

    tavro::test::CoreFixture fx;
};

TEST_F(SaleRowsTest, EachRowIsTheOneTheContextNamesWhereverTheViewStood)
{
    SaleContext& context = fx.core().context();
    // These four calls set all the keys the lookups use: operator, station, transaction and
    // customer.
    context.acceptOperator({QStringLiteral("OP1"), QString(), 3});
    context.acceptStation(QStringLiteral("S1"), 1);
    context.startSale(7);
    context.setCustomer(QStringLiteral("ACME"), 1);
    // Lookups left every view on another row.
    ASSERT_TRUE(dm->tbkrcshead->FindKey({8.0}));
    ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"BETA"}));
    ASSERT_TRUE(dm->tbkrcsstat->FindKey({"S2"}));
    // FindKey searches the fields of the active index. Left on this one, it would look for OP1
    // among the passwords, so locateOperator has to choose the index by code itself.
    dm->tbkrcsoper->setIndexName(QStringLiteral("Pass"));

    // The header comes back as the table standing on its row. The other lookups return whether
    // they found theirs and leave the data module's view on it, which is where the checks read.
    EXPECT_EQ(locateSaleHeader(fx.core()).FieldByName("HD_TRAN").AsFloat(), 7.0);
    ASSERT_TRUE(locateSaleCustomer(fx.core()));
    EXPECT_EQ(dm->tbKRARMAIN->FieldByName("CODE").AsString(), QStringLiteral("ACME"));
    ASSERT_TRUE(locateStation(fx.core()));
    EXPECT_EQ(dm->tbkrcsstat->FieldByName("CODE").AsString(), QStringLiteral("S1"));
    ASSERT_TRUE(locateShift(fx.core()));
    EXPECT_EQ(dm->tbkrcszfil->FieldByName("STN").AsString(), QStringLiteral("S1"));
    ASSERT_TRUE(locateOperator(fx.core()));
    EXPECT_EQ(dm->tbkrcsoper->FieldByName("CODE").AsString(), QStringLiteral("OP1"));
}

TEST_F(SaleRowsTest, WhatTheContextDoesNotNameIsNotFound)
{
    SaleContext& context = fx.core().context();
    // The context is still empty here: no key means not found, even though the tables hold rows.
    EXPECT_FALSE(locateOperator(fx.core()));
    EXPECT_FALSE(locateStation(fx.core()));
    EXPECT_FALSE(locateSaleCustomer(fx.core()));
    // A customer no longer on file is not stood in for by the current row.
    context.acceptStation(QStringLiteral("S2"), 1);
    context.startSale(7);
    context.setCustomer(QStringLiteral("GONE"), 1);
    // The view stands on a real customer, so a lookup that ignored its failed search would pass
    // BETA off as GONE.
    ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"BETA"}));
    EXPECT_FALSE(locateSaleCustomer(fx.core()));
    // S2 is a station on file, yet it has no shift row, and the shift of S1 must not be returned
    // for it.
    EXPECT_FALSE(locateShift(fx.core()));
}

TEST_F(SaleRowsTest, ARunningSaleWhoseHeaderIsGoneIsReported)
{
    fx.core().context().startSale(99);
    // A missing header is an exception, where a missing customer or shift is only a false: a
    // started sale has to have one.
    EXPECT_THROW(locateSaleHeader(fx.core()), EDatabaseError);
}

} // namespace
