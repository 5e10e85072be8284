// kivo-walkthrough: the desktop program driven through its window as a user
// would, on the simulated chair over the simulated radio, one line and one
// screenshot per step. Exit status 0 only when every step appeared.
//
//   kivo-walkthrough [--profile <chair profile .json>] [--screenshots <folder>]
#include "tests/support/PointerPark.h"
#include "tests/support/TestEnvironment.h"
#include "tests/walkthrough/Walkthrough.h"

#include "gui/startup/AppIdentity.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char** argv)
{
    // A home of its own: settings, recent devices and the lock never meet
    // those of the user's own program.
    KivoTest::prepareProcessEnvironment();
    AppIdentity::setIdentity();
    AppIdentity::applyGraphicsSetting();
    QApplication app(argc, argv);
    KivoTest::prepareApplication();
    KivoTest::parkPointer();
    QCoreApplication::setApplicationVersion(QLatin1String(AppIdentity::Version));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Walks through the program on a simulated chair."));
    parser.addHelpOption();
    const QCommandLineOption profile(QStringLiteral("profile"), QStringLiteral("The chair profile (JSON) to run on."),
                                     QStringLiteral("json"));
    const QCommandLineOption screenshots(QStringLiteral("screenshots"), QStringLiteral("Where the screenshots go."),
                                         QStringLiteral("folder"), QStringLiteral(KIVO_SCREENSHOT_DIR));
    QCommandLineOption secondRun(QStringLiteral("second-run"), QStringLiteral("Only the second run (engineering chair)."));
    secondRun.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(profile);
    parser.addOption(screenshots);
    parser.addOption(secondRun);
    parser.process(app);

    Walkthrough::Options options;
    options.screenshotDir = parser.value(screenshots);
    options.secondRunOnly = parser.isSet(secondRun);
    if (parser.isSet(profile)) {
        QString error;
        auto chair = KivoChairSim::ChairProfile::fromFile(parser.value(profile), &error);
        if (!chair) {
            QTextStream(stderr) << "kivo-walkthrough: " << error << "\n";
            return 2;
        }
        options.profile = *chair;
    }
    return Walkthrough(options).run();
}
