/*
 * Records the engine's channel and message signals and runs edit steps on documents held in
 * memory. The constructor connects the signals before any document is added, so what later tasks
 * emit is collected. addDocument gives the handle that set and the steps passed to run then work
 * with. The recorded lists may be filled on one thread and read on another, so each access holds
 * the same mutex.
 */
#include "tests/engine/edit/EditRig.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <gtest/gtest.h>

EditRig::EditRig()
{
    KivoEngine& engine = rig.engine();
    // A direct connection runs the lambda on the emitting thread before the emit returns, so no
    // event loop has to turn before a value is recorded.
    const auto direct = Qt::DirectConnection;
    QObject::connect(&engine, &KivoEngine::channelAdded, &engine, [this](uint uid) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_added.push_back(uid);
    }, direct);
    QObject::connect(&engine, &KivoEngine::channelDeleted, &engine, [this](uint uid) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_deleted.push_back(uid);
    }, direct);
    QObject::connect(&engine, &KivoEngine::cliTaskMessage, &engine, [this](const QVariant& message) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_messages << message.toString();
    }, direct);
}

uint EditRig::addDocument(SetMaker make)
{
    if (!make)
        make = [] { return KivoTest::populatedSet(KivoTest::sampleChairNapiTable()); };
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    rig.runTask([system, &make](KivoEngine* e) {
        const std::shared_ptr<Kivo::ParameterSet> set = make();
        if (!set)
            return;
        system->setParameterSet(set);
        system->setIsFile(true);
        e->addDocument(system);
    });
    // Fails the test if make gave no set; the handle still comes back, but the engine was given no
    // such document.
    EXPECT_TRUE(system->parameterSet());
    return system->handle();
}

std::shared_ptr<Kivo::ParameterSet> EditRig::set(uint handle)
{
    return rig.engine().parameterSet(handle);
}

EngineRig::TaskOutcome EditRig::run(const std::function<void(KivoEngine*)>& steps, QString* console)
{
    if (!console)
        return rig.runSteps(steps);
    ::testing::internal::CaptureStdout();
    const EngineRig::TaskOutcome outcome = rig.runSteps(steps);
    *console = QString::fromLocal8Bit(::testing::internal::GetCapturedStdout().c_str());
    return outcome;
}

std::vector<uint> EditRig::added() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_added;
}

std::vector<uint> EditRig::deleted() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_deleted;
}

QStringList EditRig::messages() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}
