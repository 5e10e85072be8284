/*
 * Exercises a proxy that mirrors a system living on another thread. The fixture creates the system
 * on an engine thread and the proxy on the GUI thread. Changes are made through engine.run, or
 * engine.post where they must overlap with reading, and reach the proxy as queued signals. These
 * arrive only while the GUI thread handles events, so a test waits with processEventsUntil for a
 * change it expects and calls drainSystemSignals before it checks that something did not change.
 */
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"
#include "KivoCommon/system/SystemProxy.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

using Kivo::ParameterSet;
using Kivo::System;
using Kivo::SystemProxy;
using KivoTest::processEventsUntil;

namespace {

std::shared_ptr<Kivo::SystemLog> logEntry(uint8_t code)
{
    Kivo::EventLogRecord record;
    record.code = code;
    record.hardwareVariant = 60;
    return std::make_shared<Kivo::SystemLog>(std::move(record), 1);
}

// The system lives on an engine thread, the proxy on this (the GUI) thread.
class SystemProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(KivoTest::sampleQdx().isOpen());
        // Created inside run so that the system belongs to the engine thread. The next line relies
        // on run returning only when the system exists.
        engine.run([this] { system = System::create(); });
        proxy = std::make_unique<SystemProxy>(system);
    }

    void TearDown() override
    {
        // System and set are released on the thread they live on, because a QObject must not be
        // destroyed while its own thread may still be delivering events to it.
        engine.run([this] {
            system.reset();
            set.reset();
        });
    }

    // A set made here (it reads the metadata) that then lives on the engine thread.
    std::shared_ptr<ParameterSet> engineSet()
    {
        // moveToThread can only push an object away from the current thread, so the thread that
        // made the set has to hand it over.
        std::shared_ptr<ParameterSet> made = KivoTest::vosk2Set();
        if (made)
            made->moveToThread(engine.thread());
        return made;
    }

    // Returns once the proxy has handled every signal the system sent so far:
    // queued signals arrive in the order they were sent.
    bool drainSystemSignals()
    {
        bool arrived = false;
        // With the proxy as the receiver, the lambda runs on the GUI thread and queues behind the
        // signals sent before it. It writes to a local variable, so the connection is removed
        // before returning.
        const QMetaObject::Connection marker =
            QObject::connect(system.get(), &System::nodesChanged, proxy.get(), [&] { arrived = true; });
        engine.run([this] { emit system->nodesChanged(); });
        const bool drained = processEventsUntil([&] { return arrived; });
        QObject::disconnect(marker);
        return drained;
    }

    // Declared first and so destroyed last, after the proxy and the pointers to the objects living
    // on its thread.
    KivoTest::EngineThread engine;
    std::shared_ptr<System> system;
    std::shared_ptr<ParameterSet> set;
    std::unique_ptr<SystemProxy> proxy;
};

} // namespace

TEST_F(SystemProxyTest, ASetInstalledEmptyHasParametersOnceFinalised)
{
    EXPECT_EQ(proxy->handle(), system->handle());
    EXPECT_FALSE(proxy->hasParameters());
    set = engineSet();
    ASSERT_TRUE(set);
    QSignalSpy changed(proxy.get(), &SystemProxy::hasParametersChanged);
    engine.run([this] { system->setParameterSet(set); });
    ASSERT_TRUE(drainSystemSignals());
    // Checked after draining: without that, false could just mean that the signal had not been
    // handled yet.
    EXPECT_FALSE(proxy->hasParameters());

    const auto parameter = KivoTest::parameterOf(*set, 10, 1);
    ASSERT_TRUE(parameter);
    parameter->moveToThread(engine.thread());
    engine.run([&] {
        ASSERT_TRUE(set->add(parameter));
        set->finalise();
    });
    ASSERT_TRUE(processEventsUntil([&] { return proxy->hasParameters(); }));
    // One signal for the whole sequence: installing the empty set must not have sent any.
    EXPECT_EQ(changed.count(), 1);

    // Removing the set turns it off again.
    engine.run([this] { system->setParameterSet(nullptr); });
    ASSERT_TRUE(processEventsUntil([&] { return !proxy->hasParameters(); }));
}

TEST_F(SystemProxyTest, OnlyAReadTimeOrEventsCountAsDiagnostics)
{
    std::vector<std::shared_ptr<Kivo::SystemLog>> configuration{logEntry(5)};
    QSignalSpy changed(proxy.get(), &SystemProxy::hasDiagnosticsChanged);
    engine.run([&] {
        system->setConfigurationLog(std::move(configuration));
        // The test emits the signal itself, so that the proxy looks again and still finds that a
        // configuration log alone is not enough.
        emit system->diagnosticsChanged();
    });
    ASSERT_TRUE(drainSystemSignals());
    EXPECT_FALSE(proxy->hasDiagnostics());

    engine.run([&] {
        system->setDiagnosticsReadTime(QDateTime::currentDateTimeUtc(), 0);
        emit system->diagnosticsChanged();
    });
    ASSERT_TRUE(processEventsUntil([&] { return proxy->hasDiagnostics(); }));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SystemProxyTest, FollowsQuickChangesAndKeepsItsValuesWhenTheSystemIsGone)
{
    constexpr int kRounds = 400;
    std::atomic<bool> done{false};
    // post doesn't wait, so the loop runs while this thread reads. The last round has i = 399,
    // which is odd, and so leaves dirty false, the name "Chair 399" and the kind KivoSystem. These
    // are the values the wait below looks for.
    engine.post([&] {
        for (int i = 0; i < kRounds; ++i) {
            system->setDirty(i % 2 == 0);
            system->setRemoteChair(QString(), QStringLiteral("Chair %1").arg(i));
            system->setSystemKind(i % 2 ? CommonDefs::KivoSystem : CommonDefs::ZephraSystem);
        }
        system->setReadAttempted();
        done = true;
    });
    // The GUI thread reads the system while the engine changes it.
    ASSERT_TRUE(processEventsUntil([&] {
        return done && proxy->name() == QStringLiteral("Chair %1").arg(kRounds - 1) && proxy->readAttempted()
               && !proxy->dirty() && proxy->systemKind() == CommonDefs::KivoSystem;
    }));
    EXPECT_TRUE(proxy->path().isEmpty());

    QSignalSpy names(proxy.get(), &SystemProxy::nameChanged);
    QSignalSpy paths(proxy.get(), &SystemProxy::pathChanged);
    engine.run([this] { system->setDirty(true); }); // emits nameChanged too
    ASSERT_TRUE(processEventsUntil([&] { return proxy->dirty(); }));
    // The system announced its name again, but the text is the same, so the proxy must not pass
    // the signal on.
    EXPECT_EQ(names.count(), 0);
    EXPECT_EQ(paths.count(), 0);

    // The system is destroyed on its own thread, and from here on the proxy can answer only from
    // the values it has stored.
    engine.run([this] { system.reset(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(proxy->name(), QStringLiteral("Chair %1").arg(kRounds - 1));
    EXPECT_TRUE(proxy->dirty());
    EXPECT_TRUE(proxy->readAttempted());
    EXPECT_EQ(proxy->systemKind(), CommonDefs::KivoSystem);
}
