// Test entry point for suites that need only Qt's core event loop.
#include <QCoreApplication>
#include <gtest/gtest.h>

void pinTestEnvironment();
bool runWorkerIfAsked(int& status);

int main(int argc, char** argv)
{
    pinTestEnvironment();
    QCoreApplication app(argc, argv);
    if (int status = 0; runWorkerIfAsked(status))
        return status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
