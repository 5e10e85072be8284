/*
 * Connects an engine to a simulated chair and gives tests short ways to run tasks on it. begin has
 * to succeed first, since it creates the chair that requests reads and climbs to normal mode; run
 * then passes tasks to the rig and collects their result and error state.
 */
#include "ConnectedChair.h"

#include <gtest/gtest.h>

KivoChairSim::ChairProfile withFeatures(uint8_t chairConfigs, uint8_t log)
{
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    // The last sample node serves as a template; its id, serial, module type and variants are
    // replaced before it is added as a further node.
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

bool ConnectedChair::begin(KivoChairSim::ChairProfile profile)
{
    chair = std::make_shared<KivoChairSim::SimulatedChair>(std::move(profile));
    if (!rig.startWith(chair)) {
        ADD_FAILURE() << "the simulated chair could not be connected";
        return false;
    }
    // The steps run as one task, in this order; a thrown failure skips the rest and leaves the
    // result false.
    const Outcome ladder = run([](KivoEngine* e) {
        e->init_normalMode(true);
        e->init_certificate();
        e->init_versionInfoFeatures();
        e->init_versionInfoLiveDiagnostics();
        return e->taskSucceeded();
    });
    if (!ladder.result) {
        ADD_FAILURE() << "the ladder failed with code " << ladder.code;
        return false;
    }
    return true;
}

Outcome ConnectedChair::run(const std::function<bool(KivoEngine*)>& task)
{
    // A thrown failure leaves the result false.
    Outcome outcome;
    const EngineRig::TaskOutcome left = rig.runSteps([&](KivoEngine* e) { outcome.result = task(e); });
    outcome.code = left.code;
    outcome.text = left.text;
    outcome.data = left.data;
    return outcome;
}

void ConnectedChair::settle()
{
    rig.runTask([](KivoEngine*) {});
}

std::vector<KivoChairSim::SimulatedChair::Request> ConnectedChair::requests(uint8_t type, size_t from) const
{
    return requestsOf(*chair, type, from);
}

std::shared_ptr<Kivo::System> ConnectedChair::remote()
{
    return rig.engine().remoteSystem();
}
