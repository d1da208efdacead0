// Test entry point for suites that need only Qt's core event loop.
#include <QCoreApplication>
#include <gtest/gtest.h>

void pinTestEnvironment();

int main(int argc, char** argv)
{
    pinTestEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
