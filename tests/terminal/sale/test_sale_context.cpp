// Tests of the context of the running sale: the accepted operator's level is
// the only one, and the end of a sale drops what the next must not inherit.
#include "terminal/sale/sale_context.h"

#include <gtest/gtest.h>

namespace {

using tavro::terminal::SaleContext;

TEST(SaleContext, TheLevelIsTheAcceptedOperatorsAndNoneWithoutOne)
{
    SaleContext context;
    EXPECT_FALSE(context.OperatorValid());
    EXPECT_EQ(context.OperatorLevel(), 0);
    context.acceptOperator({QStringLiteral("MGR"), QStringLiteral("S9"), 9});
    EXPECT_TRUE(context.OperatorValid());
    EXPECT_EQ(context.OperatorLevel(), 9);
    EXPECT_EQ(context.Operator().slsp, QStringLiteral("S9"));
    context.clearOperator();
    EXPECT_FALSE(context.OperatorValid());
    EXPECT_EQ(context.OperatorLevel(), 0);
    EXPECT_TRUE(context.Operator().code.isEmpty());
}

TEST(SaleContext, FinishingASaleDropsItsCustomerAndPerSaleState)
{
    SaleContext context;
    context.acceptStation(QStringLiteral("S1"), 2);
    context.startSale(1000);
    context.setCustomer(QStringLiteral("ACME"), 3);
    context.Sale.LineCount = 4;
    context.Sale.UnitCount = 5;
    context.Sale.PriceOverride = true;
    context.Sale.OverridePrice = 250;
    context.Sale.FollowOnItems << QStringLiteral("queued");
    EXPECT_TRUE(context.SaleStarted());
    EXPECT_EQ(context.Tran(), 1000);

    context.finishSale();
    EXPECT_FALSE(context.SaleStarted());
    EXPECT_TRUE(context.CustomerCode().isEmpty());
    EXPECT_EQ(context.PriceLevel(), 1);
    EXPECT_EQ(context.Sale.LineCount, 0);
    EXPECT_EQ(context.Sale.UnitCount, 0);
    EXPECT_FALSE(context.Sale.PriceOverride);
    EXPECT_EQ(context.Sale.OverridePrice, 0);
    EXPECT_TRUE(context.Sale.FollowOnItems.isEmpty());
    // The station stays: the next sale is at the same register.
    EXPECT_EQ(context.StationCode(), QStringLiteral("S1"));
    EXPECT_EQ(context.ReceiptCopies(), 2);
}

} // namespace
