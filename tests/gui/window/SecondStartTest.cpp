#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"
#include "gui/handover/HandOverReceiver.h"
#include "gui/instance/SingleInstance.h"
#include "gui/reload/ComponentCache.h"
#include "gui/startup/AppIdentity.h"

#include "engine/core/KivoEngine.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace {

struct TaskNames
{
    std::mutex mutex;
    QStringList names;
    QStringList take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        QStringList taken = names;
        names.clear();
        return taken;
    }
};

} // namespace

TEST(SecondStart, HandsItsRelativeFileToTheRunningProgramAndEndsWithoutAWindow)
{
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("zweiter Start ü.kci")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a configuration image");
    }
    // The first instance holds the lock as main takes it.
    const SingleInstanceOutcome first = acquireSingleInstance(QLatin1String(AppIdentity::SocketName), QString());
    ASSERT_EQ(first.kind, SingleInstanceOutcome::Kind::First);
    StudioApplication::Options options;
    options.instanceLock = first.lock;
    StudioRun run;
    ASSERT_TRUE(run.start(options));
    StudioApplication& studio = run.studio();

    // The QML's component cache: the resources, never the disk.
    auto* cache = qobject_cast<ComponentCache*>(
        qmlContext(studio.window())->contextProperty(QStringLiteral("componentcache")).value<QObject*>());
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(cache->componentsSourcedFromDisk());

    TaskNames tasks;
    QObject::connect(studio.engine(), &KivoEngine::taskFinished, studio.engine(),
                     [&tasks](bool, QVariant, int, QString, QVariant, QString name) {
                         std::lock_guard<std::mutex> lock(tasks.mutex);
                         tasks.names << name;
                     },
                     Qt::DirectConnection);

    // The second start waits for the hand-over: serve the first meanwhile.
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(KIVO_STUDIO_PROGRAM), {QStringLiteral("zweiter Start ü.kci")});
    ASSERT_TRUE(serveUntil([&] { return program.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty()) << "no window, no first frame";
    QStringList seen;
    ASSERT_TRUE(serveUntil([&] {
        seen += tasks.take();
        return seen.contains(QStringLiteral("openWithLock"));
    })) << seen.join(QLatin1Char(' ')).toStdString();

    // An option hands over no file. A peer of ours that writes after the
    // second start has ended is the first the receiver hears from since.
    auto* receiver = studio.io()->findChild<HandOverReceiver*>();
    ASSERT_NE(receiver, nullptr);
    QSignalSpy received(receiver, &HandOverReceiver::received);
    QSignalSpy refused(receiver, &HandOverReceiver::refused);
    program.start(QStringLiteral(KIVO_STUDIO_PROGRAM), {QStringLiteral("-x")});
    ASSERT_TRUE(serveUntil([&] { return program.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(program.exitCode(), 0);
    QLocalSocket marker;
    marker.connectToServer(receiver->fullServerName());
    ASSERT_TRUE(marker.waitForConnected(5000));
    marker.write("marker");
    marker.flush();
    marker.disconnectFromServer();
    ASSERT_TRUE(serveUntil([&] {
        return !refused.isEmpty() || (!received.isEmpty() && received.last().at(0).toByteArray() == "marker");
    }));
    EXPECT_TRUE(refused.isEmpty());
    // Before it, at most the empty hand-over that only raises the window.
    for (int i = 0; i + 1 < received.size(); ++i)
        EXPECT_EQ(received.at(i).at(0).toByteArray(), QByteArray()) << i;
    EXPECT_FALSE(tasks.take().contains(QStringLiteral("openWithLock")));

    // Once the first has let go of the lock, a start is a first one again.
    studio.shutdown();
    EXPECT_FALSE(first.lock->isHeld());
    const SingleInstanceOutcome next = acquireSingleInstance(QLatin1String(AppIdentity::SocketName), QString());
    EXPECT_EQ(next.kind, SingleInstanceOutcome::Kind::First);
}
