// The window tests' main: a QApplication on the display the wrapper gives
// (Xvfb), isolated settings and paths, then GoogleTest.
#include "tests/support/PointerPark.h"
#include "tests/support/TestEnvironment.h"

#include "gui/startup/AppIdentity.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    KivoTest::prepareProcessEnvironment();
    AppIdentity::setIdentity();
    QApplication app(argc, argv);
    KivoTest::prepareApplication();
    KivoTest::parkPointer();
    QCoreApplication::setApplicationVersion(QLatin1String(AppIdentity::Version));
    return RUN_ALL_TESTS();
}
