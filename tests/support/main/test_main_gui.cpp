// Test entry point for suites that build widgets; runs offscreen unless told otherwise.
#include <QApplication>
#include <gtest/gtest.h>

void pinTestEnvironment();
bool runWorkerIfAsked(int& status);

int main(int argc, char** argv)
{
    pinTestEnvironment();
    QApplication app(argc, argv);
    if (int status = 0; runWorkerIfAsked(status))
        return status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
