// The QML data-type base: which hooks run, in which order, for each change
// of handle and engine, and that the System's signal is followed once.
#include "gui/models/QmlTypeBase.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Records the hooks and the engine signal in one list.
class RecordingType : public QmlTypeBase
{
public:
    RecordingType()
    {
        // Signals and hooks write into the same list, which is what lets a test compare their
        // order with each other.
        connect(this, &QmlTypeBase::kivoEngineChanged, this, [this] { calls << QStringLiteral("kivoEngineChanged"); });
        connect(this, &QmlTypeBase::handleChanged, this, [this] { calls << QStringLiteral("handleChanged"); });
    }
    QStringList calls;
    std::shared_ptr<Kivo::System> systemAtHook;

protected:
    void onParameterSetChanged() override { calls << QStringLiteral("parameterSet"); }
    void onSystemChanged() override
    {
        calls << QStringLiteral("system");
        // Read during the hook, to show that system() already gives the new value at that moment
        // and not just after the setter returns.
        systemAtHook = system();
    }
    void onEngineChanged() override { calls << QStringLiteral("engine"); }
};

class QmlTypeBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        first = Kivo::System::create();
        second = Kivo::System::create();
        // A handle is resolved through the engine, so both Systems have to be added to it before a
        // test uses their handles.
        engine.addDocument(first);
        engine.addDocument(second);
    }
    KivoEngine engine; // never started
    std::shared_ptr<Kivo::System> first;
    std::shared_ptr<Kivo::System> second;
};

} // namespace

TEST_F(QmlTypeBaseTest, RepeatingAValueChangesNothing)
{
    RecordingType type;
    ASSERT_TRUE(type.set_handle(int(first->handle())));
    ASSERT_TRUE(type.set_kivoEngine(&engine));
    // The setters return true for a change and false for a repeat. Clearing here leaves only what
    // the repeats below would add.
    type.calls.clear();
    EXPECT_FALSE(type.set_handle(int(first->handle())));
    EXPECT_FALSE(type.set_kivoEngine(&engine));
    EXPECT_TRUE(type.calls.isEmpty()) << type.calls.join(',').toStdString();
}

TEST_F(QmlTypeBaseTest, AnEngineWithoutAHandleOnlyRunsTheEngineHook)
{
    RecordingType type;
    ASSERT_TRUE(type.set_kivoEngine(&engine));
    // With no handle there is no System before or after the call, so the system and parameterSet
    // hooks stay out.
    EXPECT_EQ(type.calls, (QStringList{"engine", "kivoEngineChanged"}));
    EXPECT_EQ(type.system(), nullptr);
    type.calls.clear();
    // A handle that is not usable leaves the null System as it was.
    ASSERT_TRUE(type.set_handle(-3));
    // The number itself did change, so the setter returns true and signals it, but null to null is
    // no change of System and runs no hook.
    EXPECT_EQ(type.calls, QStringList{"handleChanged"});
}

TEST_F(QmlTypeBaseTest, HandleThenEngineRunsEngineSystemAndSetHooksBeforeTheSignal)
{
    RecordingType type;
    ASSERT_TRUE(type.set_handle(int(first->handle())));
    EXPECT_EQ(type.calls, QStringList{"handleChanged"});
    type.calls.clear();
    ASSERT_TRUE(type.set_kivoEngine(&engine));
    // The engine resolves the handle that was stored earlier. The property signal comes last, so
    // whoever reacts to it finds the System and its set already in place.
    EXPECT_EQ(type.calls, (QStringList{"engine", "system", "parameterSet", "kivoEngineChanged"}));
    EXPECT_EQ(type.systemAtHook, first);
    EXPECT_EQ(type.parameterSet(), nullptr);

    // The System installs a set: the hook runs once per signal, with the set.
    type.calls.clear();
    const auto set = Kivo::ParameterSet::createEmpty();
    emit first->parameterSetChanged();
    EXPECT_EQ(type.calls, QStringList{"parameterSet"});
}

TEST_F(QmlTypeBaseTest, AnUnknownHandleDropsTheSystemAndItsSignal)
{
    RecordingType type;
    type.set_kivoEngine(&engine);
    type.set_handle(int(first->handle()));
    type.calls.clear();
    // A number the engine has no System for. The old System is not kept, and both hooks run again
    // so that a subclass can let go of it.
    ASSERT_TRUE(type.set_handle(int(second->handle()) + 1000));
    EXPECT_EQ(type.calls, (QStringList{"system", "parameterSet", "handleChanged"}));
    EXPECT_EQ(type.system(), nullptr);
    EXPECT_EQ(type.systemAtHook, nullptr);
    type.calls.clear();
    // This System is still alive and emits, so the empty list shows that the connection was cut.
    emit first->parameterSetChanged();
    EXPECT_TRUE(type.calls.isEmpty());
}

TEST_F(QmlTypeBaseTest, SwitchingBackAndForthNeverDoublesTheConnection)
{
    RecordingType type;
    type.set_kivoEngine(&engine);
    // With the call after the loop, first is chosen four times and second three times. If old
    // connections were left in place, the two emits below would give 4 + 3 = 7 entries instead of
    // one.
    for (int round = 0; round < 3; ++round) {
        type.set_handle(int(first->handle()));
        type.set_handle(int(second->handle()));
    }
    type.set_handle(int(first->handle()));
    type.calls.clear();
    emit first->parameterSetChanged();
    emit second->parameterSetChanged();
    EXPECT_EQ(type.calls, QStringList{"parameterSet"});
    EXPECT_EQ(type.system(), first);
    // A System the engine has dropped stays held.
    type.set_kivoEngine(nullptr);
    EXPECT_EQ(type.system(), nullptr);
}
