#include "ConnectedChair.h"

#include "engine/EngineException.h"

#include <gtest/gtest.h>

KivoChairSim::ChairProfile withFeatures(uint8_t chairConfigs, uint8_t log)
{
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    KivoChairSim::NodeProfile main = profile.nodes.back();
    main.id = 4;
    main.name.hardwareVariant = 20;
    main.name.serial = 80004;
    main.version.moduleType = 20;
    main.version.hardwareVariant = 20;
    main.features = {{1, chairConfigs}, {2, log}};
    profile.nodes.push_back(main);
    return profile;
}

void ConnectedChair::begin(KivoChairSim::ChairProfile profile)
{
    chair = std::make_shared<KivoChairSim::SimulatedChair>(std::move(profile));
    rig.plugInChair(chair);
    rig.start();
    ASSERT_TRUE(rig.connectChair());
    const Outcome ladder = run([](KivoEngine* e) {
        e->init_normalMode(true);
        e->init_certificate();
        e->init_versionInfoFeatures();
        e->init_versionInfoLiveDiagnostics();
        return e->taskSucceeded();
    });
    ASSERT_TRUE(ladder.result) << ladder.code;
}

Outcome ConnectedChair::run(const std::function<bool(KivoEngine*)>& task)
{
    Outcome outcome;
    rig.runTask([&](KivoEngine* e) {
        try {
            outcome.result = task(e);
        } catch (const EngineException& failure) {
            failure.saveTo(e);
            outcome.result = false;
        }
        outcome.code = e->taskErrorCode();
        outcome.text = e->taskErrorString();
    });
    return outcome;
}

void ConnectedChair::settle()
{
    rig.runTask([](KivoEngine*) {});
}

std::vector<KivoChairSim::SimulatedChair::Request> ConnectedChair::requests(uint8_t type, size_t from) const
{
    std::vector<KivoChairSim::SimulatedChair::Request> found;
    const auto all = chair->requests();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].type == type)
            found.push_back(all[i]);
    return found;
}

std::shared_ptr<Kivo::System> ConnectedChair::remote()
{
    return rig.engine().remoteSystem();
}
