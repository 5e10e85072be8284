#include "WriteSession.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/ParameterStoreMessages.h"
#include "simulator/StoreProfile.h"

#include <gtest/gtest.h>

KivoChairSim::ChairProfile writableChair(uint32_t storeVersion)
{
    KivoChairSim::ChairProfile profile = withFeatures(1, 2);
    if (storeVersion != 0)
        profile.store.scalars[KivoChairSim::StoreProfile::StoreVersionId] = storeVersion;
    return profile;
}

bool WriteSession::begin(KivoChairSim::ChairProfile profile, bool readProgram)
{
    if (!ConnectedChair::begin(std::move(profile)))
        return false;
    level.emplace(levelWanted);
    if (!readProgram)
        return true;
    const Outcome read = run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); });
    settle();
    if (!read.result || !remote() || !remote()->parameterSet()) {
        ADD_FAILURE() << "the chair's program was not read: " << read.code;
        return false;
    }
    return true;
}

uint WriteSession::addFileDocument(const std::function<void(Kivo::ParameterSet&)>& edit)
{
    uint handle = 0;
    onEngine([&](KivoEngine* e) {
        const auto file = Kivo::System::create();
        file->setIsFile(true);
        const auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions());
        file->setParameterSet(set);
        if (edit && set)
            edit(*set);
        e->addDocument(file);
        handle = file->handle();
    });
    return handle;
}

uint WriteSession::remoteHandle()
{
    const auto system = remote();
    return system ? system->handle() : 0;
}

void WriteSession::onEngine(const std::function<void(KivoEngine*)>& step)
{
    rig.runTask(step);
}

std::optional<uint32_t> WriteSession::chairScalar(uint32_t fullId) const
{
    return chair->store().scalar(fullId);
}

std::size_t WriteSession::writeRequests() const
{
    return chair->requestCount(KivoComms::WriteParams::Type) + chair->requestCount(KivoComms::WriteParamsV2::Type);
}
