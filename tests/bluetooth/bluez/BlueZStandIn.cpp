/*
 * Runs a private D-Bus daemon and, on it, a python-dbusmock process that plays BlueZ, so that
 * tests need neither the system bus nor an adapter. startBus() must come first: it reads the bus
 * address that the environment helpers, the readiness check and startBlueZ() all use. BlueZ can
 * then be started, replaced and stopped any number of times on the same bus. Both processes are
 * killed, not asked to quit, and the destructor ends BlueZ before the bus it is connected to.
 */
#include "BlueZStandIn.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace KivoTest {

namespace {
// Debian's python3-dbusmock lives with the system's interpreter.
const QString Python = QStringLiteral("/usr/bin/python3");
constexpr int StartLimitMs = 20000;
const char* const AddressVariable = "KIVO_BLUEZ_BUS_ADDRESS";

// Starts program so that it dies with this process, also when a crash or a
// kill leaves no time for the destructor.
void startTiedToUs(QProcess& process, const QString& program, const QStringList& args)
{
    // The small Python program asks the kernel for a SIGKILL when its parent ends, then replaces
    // itself with the real program. The process id and the request survive execvp, so QProcess
    // still kills the right process. Linux counts the starting thread as the parent, so that
    // thread must live as long as the program is needed.
    const QString tie = QStringLiteral("import ctypes, os, signal, sys; "
                                       "ctypes.CDLL(None).prctl(1, signal.SIGKILL); "
                                       "os.execvp(sys.argv[1], sys.argv[1:])");
    process.start(Python, QStringList{QStringLiteral("-c"), tie, program} + args);
}

// Waits after the kill so that the process is gone from the bus before a successor starts. An
// empty pointer is accepted, and the pointer is empty afterwards, so stopping twice does no harm.
void stop(std::unique_ptr<QProcess>& process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(10000);
    }
    process.reset();
}
} // namespace

QString BlueZStandIn::unavailableReason()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return QStringLiteral("dbus-daemon is not installed (scripts/setup installs it)");
    if (!QFileInfo(Python).isExecutable())
        return QStringLiteral("%1 is missing").arg(Python);
    QProcess probe;
    probe.start(Python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        return QStringLiteral("python3-dbusmock is not installed (scripts/setup installs it)");
    return QString();
}

BlueZStandIn::BlueZStandIn() = default;

BlueZStandIn::~BlueZStandIn()
{
    stop(m_blueZ);
    stop(m_bus);
}

bool BlueZStandIn::startBus(QString* error)
{
    m_bus = std::make_unique<QProcess>();
    startTiedToUs(*m_bus, QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QDeadlineTimer limit(StartLimitMs);
    // Waits in slices of 100 ms, so an early exit of the daemon or the 20 s limit ends the loop.
    // The address counts once a whole line is there; if none came, readLine() gives an empty text
    // and the error branch follows.
    while (!m_bus->canReadLine() && m_bus->state() != QProcess::NotRunning && !limit.hasExpired())
        m_bus->waitForReadyRead(100);
    m_address = QString::fromUtf8(m_bus->readLine()).trimmed();
    if (m_address.isEmpty()) {
        *error = QStringLiteral("dbus-daemon did not start: ") + QString::fromUtf8(m_bus->readAllStandardError());
        return false;
    }
    return true;
}

// Returns void because GTEST_SKIP and ASSERT need it. Both leave only this function, so the caller
// must check for a skip or a failure before going on.
void BlueZStandIn::startBusForTest()
{
    const QString reason = unavailableReason();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    QString error;
    ASSERT_TRUE(startBus(&error)) << error.toStdString();
}

// For processes a test starts itself: a copy of the environment with the bus address added.
// exportAddress() sets the same variable in the test process.
QProcessEnvironment BlueZStandIn::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(AddressVariable), m_address);
    return environment;
}

void BlueZStandIn::exportAddress() const
{
    qputenv(AddressVariable, m_address.toUtf8());
}

bool BlueZStandIn::blueZOnBus() const
{
    // Answered only once the stand-in has loaded and runs its main loop.
    QProcess ask;
    ask.start(QStringLiteral("dbus-send"),
              {QStringLiteral("--bus=") + m_address, QStringLiteral("--print-reply"),
               QStringLiteral("--dest=org.bluez"), QStringLiteral("/"),
               QStringLiteral("org.freedesktop.DBus.ObjectManager.GetManagedObjects")});
    return ask.waitForFinished(10000) && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0;
}

bool BlueZStandIn::startBlueZ(const QJsonObject& parameters, QString* error)
{
    stop(m_blueZ);
    m_blueZ = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // dbusmock takes its session bus from this variable. It is set for the child alone, so the
    // test process keeps its own session bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_blueZ->setProcessEnvironment(environment);
    // Error output goes through to the test's own, where a failing script can be read; normal
    // output is dropped.
    m_blueZ->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_blueZ->setStandardOutputFile(QProcess::nullDevice());
    startTiedToUs(*m_blueZ, Python, {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                            QStringLiteral("--template"), QStringLiteral(KIVO_BLUEZ_STANDIN_SCRIPT),
                            QStringLiteral("--parameters"),
                            QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))});
    QDeadlineTimer limit(StartLimitMs);
    // A started process is not yet a usable BlueZ, so success is a real answer over the bus, asked
    // for again every 50 ms. One question may itself take up to 10 s, and the limit is looked at
    // only between questions.
    while (m_blueZ->state() != QProcess::NotRunning && !limit.hasExpired()) {
        if (blueZOnBus())
            return true;
        QThread::msleep(50);
    }
    *error = QStringLiteral("the BlueZ stand-in did not come up");
    return false;
}

void BlueZStandIn::stopBlueZ()
{
    stop(m_blueZ);
}

} // namespace KivoTest
