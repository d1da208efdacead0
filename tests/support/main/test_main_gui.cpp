// Test entry point for suites that build widgets; runs offscreen unless told otherwise.
#include <QApplication>
#include <gtest/gtest.h>

void pinTestEnvironment();

int main(int argc, char** argv)
{
    pinTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
