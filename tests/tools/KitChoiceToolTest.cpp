// Every group that talks to a chair takes the same kit choice (--kit, else
// the "Bluetooth/Kit" setting) and, on the simulated kit, the same simulated
// machine with the README's chair in it.
#include "ToolRunner.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");

// No system bus at all: the BlueZ kit is unavailable at once.
QProcessEnvironment withoutSystemBus()
{
    // Starts from the test's own environment, so the tool still finds the same settings and data
    // folders, and changes only the bus address.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The socket does not exist, so connecting fails on every machine, whether or not it has a
    // Bluetooth radio.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/kivo-bus"));
    return environment;
}

// Built from the same variable the tool inherits, so a file written here is the one it reads.
QString settingsFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kivo/Kivo Studio.conf");
}

} // namespace

TEST(KitChoiceTool, EveryChairGroupRefusesAnUnknownKit)
{
    // The kit name is the only fault in these command lines. In the rename case "Chair" is plain
    // text for the new name and not the address constant.
    for (const QStringList& args :
         {QStringList{"engine", "link", "--kit", "wireless"}, QStringList{"engine", "read", Chair, "--kit", "wireless"},
          QStringList{"diagnostics", "read", "--kit", "wireless"}, QStringList{"registers", "read", "--kit", "wireless"},
          QStringList{"rename", "Chair", "--kit", "wireless"}, QStringList{"store", "read", "--kit", "wireless"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        expectUsageError(runKivoTool(args), QStringLiteral("unknown kit"));
    }
}

TEST(KitChoiceTool, WorkThatNeedsTheSimulatedChairSaysSoOverBlueZ)
{
    struct Case
    {
        QStringList args;
        const char* message;
    };
    // Two kinds of refusal: link and diagnostics lack an address, which a real radio needs, while
    // the others work on the simulated chair only and say so even when an address is given.
    const Case cases[] = {
        {{"engine", "link", "--kit", "bluez"}, "chair address"},
        {{"engine", "check", Chair, "--kit", "bluez"}, "simulated chair"},
        {{"engine", "ladder", "--firmware-upgrade-mode", Chair, "--kit", "bluez"}, "--kit simulated"},
        {{"diagnostics", "read", "--kit", "bluez"}, "chair address"},
        {{"registers", "read", "--kit", "bluez"}, "simulated chair"},
        {{"rename", "Chair", "--kit", "bluez"}, "simulated chair"},
        {{"store", "read", "--kit", "bluez"}, "simulated chair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The radio's set-up may log before the refusal: the last line says why.
        const ToolResult r = runKivoTool(c.args, withoutSystemBus());
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // Trimmed first, because the newline at the end would otherwise make the last piece of the
        // split empty.
        EXPECT_TRUE(r.err.trimmed().split(QLatin1Char('\n')).last().contains(QLatin1String(c.message)))
            << r.err.toStdString();
    }
}

TEST(KitChoiceTool, TheEngineFollowsTheKitSettingAndTheOptionOverridesIt)
{
    // QFile does not create folders, so the path has to be there before the file is opened.
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile settings(settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Bluetooth]\nKit=bluez\n");
    settings.close();

    // With BlueZ chosen and unavailable, the engine reaches no simulated chair.
    const ToolResult blueZ = runKivoTool({"engine", "link", Chair}, withoutSystemBus());
    // Status 1 and not 2: the command line was right and the radio was missing. The reason comes
    // on standard output as part of the engine's report.
    EXPECT_EQ(blueZ.exitCode, 1) << blueZ.err.toStdString();
    EXPECT_TRUE(blueZ.out.startsWith(QStringLiteral("Bluetooth radio unavailable: "))) << blueZ.out.toStdString();
    EXPECT_FALSE(blueZ.out.contains(QStringLiteral("connect ok"))) << blueZ.out.toStdString();

    // The setting and the environment are the same as in the run above. Only --kit differs, so the
    // success is due to the option.
    const ToolResult simulated = runKivoTool({"engine", "link", Chair, "--kit", "simulated"}, withoutSystemBus());
    EXPECT_EQ(simulated.exitCode, 0) << simulated.err.toStdString();
    EXPECT_TRUE(simulated.lines().contains(QStringLiteral("connect ok"))) << simulated.out.toStdString();
    // The tests share this file. Left in place, it would send later runs without --kit to BlueZ,
    // and the scans below count on the simulated kit.
    QFile::remove(settingsFile());
}

TEST(KitChoiceTool, TheReadmesChairIsInTheSimulatedWorldOfEveryGroup)
{
    // No --kit and no kit setting here, so this also holds the default to the simulated kit.
    const ToolResult bt = runKivoTool({"bt", "scan"});
    EXPECT_TRUE(bt.lines().contains(Chair + QStringLiteral(" Sample chair 0x00093c"))) << bt.out.toStdString();
    const ToolResult chair = runKivoTool({"chair", "scan"});
    EXPECT_TRUE(chair.lines().contains(Chair + QStringLiteral(" Sample chair"))) << chair.out.toStdString();
    // The engine's default chair is that one.
    const ToolResult link = runKivoTool({"engine", "link"});
    EXPECT_EQ(link.exitCode, 0) << link.err.toStdString();
    EXPECT_TRUE(link.lines().contains(QStringLiteral("connect ok"))) << link.out.toStdString();
    const ToolResult named = runKivoTool({"engine", "link", Chair});
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
}
