/*
 * Emits signals on a fake engine and checks what the bridge makes of them: signals of its own,
 * entries for the recent files, or new tasks in the queue. The checks follow the emits directly
 * with no event loop in between, so the relays have to act within the emit. Two further tests
 * cover the mapping of connection states to error codes and the graphics setting read at startup.
 */
#include "tests/gui/FakeKivoEngine.h"

#include "gui/bridge/EngineWiring.h"
#include "gui/bridge/GuiIO.h"
#include "gui/bridge/RecentFilesSink.h"
#include "gui/startup/AppIdentity.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class RecordingRecentFiles : public RecentFilesSink
{
public:
    void touch(const QString& path) override { touched << path; }
    void add(const QString& path) override { added << path; }
    void removeFile(const QString& path) override { removed << path; }
    QStringList touched, added, removed;
};

// The recent-files sink is shared with the bridge, so a test can read what was recorded. The
// signals are connected in the constructor body, when both ends exist.
struct Wired
{
    FakeKivoEngine engine;
    std::shared_ptr<RecordingRecentFiles> recent = std::make_shared<RecordingRecentFiles>();
    GuiIO io{&engine, nullptr, recent, nullptr};
    Wired() { EngineWiring::connectAll(&engine, &io); }
};

} // namespace

TEST(GuiIONotifications, OpenedDocumentsAreAnnouncedAndOnlyFilesBecomeRecent)
{
    Wired w;
    QSignalSpy opened(&w.io, &GuiIO::documentOpened);
    w.engine.addDocument(1, QString());
    w.engine.addDocument(2, QStringLiteral("/tmp/a.kci"));
    emit w.engine.documentOpened(1); // the chair's document: no path
    emit w.engine.documentOpened(2);
    emit w.engine.documentOpened(9); // gone already
    // Three emits but two announcements: id 9 was never added, so nothing is found for it.
    // Document 1 is announced although its empty path keeps it out of the recent files.
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened.at(0).at(0).toUInt(), 1u);
    EXPECT_EQ(opened.at(1).at(0).toUInt(), 2u);
    EXPECT_EQ(w.recent->touched, QStringList{"/tmp/a.kci"});
}

TEST(GuiIONotifications, CloseReadyDropsItsValueAndUpdatesQueueACheck)
{
    Wired w;
    QSignalSpy ready(&w.io, &GuiIO::readyForApplicationClose);
    emit w.engine.readyForApplicationClose(1);
    EXPECT_EQ(ready.count(), 1);
    // The bridge answers this signal with a queued task, not with a direct call into the engine.
    emit w.engine.updatesAvailable();
    auto items = w.engine.takeItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name(), QStringLiteral("checkForUpdates"));
    EXPECT_EQ(items[0].notify(), QueueNotify::DEFAULT);
}

TEST(GuiIONotifications, RelaysWhatTheEngineDeclaresAndLeavesOutTheRest)
{
    FakeKivoEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr);
    // Returns the names of the relays it made. A signal the engine does not declare is left out of
    // the list and does not stop the others from being connected.
    const QStringList relays = EngineWiring::connectNotifications(&engine, &io);
    EXPECT_TRUE(relays.contains("channelAdded"));
    EXPECT_FALSE(relays.contains("channelDeleted")) << "the fake does not declare it";
    QSignalSpy added(&io, &GuiIO::channelAdded);
    QSignalSpy bench(&io, &GuiIO::benchmarkResultReady);
    emit engine.channelAdded(42);
    emit engine.benchmarkResultReady(1.5, 0.5);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toUInt(), 42u);
    ASSERT_EQ(bench.count(), 1);
    EXPECT_EQ(bench.at(0).at(1).toDouble(), 0.5);
}

TEST(GuiIONotifications, ConstructionLeavesCommandLineMode)
{
    FakeKivoEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr);
    // No wiring is done here, so the one call comes from the constructor.
    EXPECT_EQ(engine.unsetCliModeCalls, 1);
}

TEST(GuiIOErrors, ConnectionStatesMapToTheirLossCodes)
{
    EXPECT_EQ(GuiIO::connectionLossError(CommonDefs::ConnectionState_NotConnected), 49);
    EXPECT_EQ(GuiIO::connectionLossError(CommonDefs::ConnectionState_PoweredOff), 50);
    // 0 means that the state is no connection loss.
    for (int other : {1, 2, 3, 7})
        EXPECT_EQ(GuiIO::connectionLossError(other), 0) << other;
}

TEST(AppStart, GraphicsSettingChoosesTheOpenGLAttribute)
{
    struct Case
    {
        QVariant setting;
        int attribute;
    };
    const Case cases[] = {{1, Qt::AA_UseDesktopOpenGL}, {2, Qt::AA_UseOpenGLES}, {3, Qt::AA_UseSoftwareOpenGL},
                          {4, -1},  {0, -1}, {QVariant(), -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toString().toStdString());
        QSettings settings;
        // An invalid variant stands for a setting that was never stored. The key must be removed
        // then, or the 0 of the case before would still be read.
        if (c.setting.isValid())
            settings.setValue("graphics", c.setting);
        else
            settings.remove("graphics");
        settings.sync();
        EXPECT_EQ(AppIdentity::applyGraphicsSetting(), c.attribute);
    }
    // The attribute and the stored setting both outlive this test, so they are reset for the ones
    // after it.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, false);
    QSettings().remove("graphics");
}
