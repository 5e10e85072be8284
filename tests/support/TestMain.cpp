// Shared main of the test executables: a QCoreApplication, isolated settings
// and standard paths, then GoogleTest.
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    KivoTest::prepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    KivoTest::prepareApplication();
    return RUN_ALL_TESTS();
}
