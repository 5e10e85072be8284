#pragma once

#include "EngineRig.h"

#include "simulator/ChairProfile.h"
#include "simulator/SimulatedChair.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace Kivo {
class System;
}

// The sample chair with a main module (variant group 0) that reports the
// chair-configuration and log features at these versions.
KivoChairSim::ChairProfile withFeatures(uint8_t chairConfigs, uint8_t log);

// What a task left: its result and the task error state.
struct Outcome
{
    bool result = false;
    int code = 0;
    QString text;
    QVariant data;
};

// The engine connected to a simulated chair, the ladder climbed to normal
// mode with the key's certificate, the feature and live-diagnostics records.
struct ConnectedChair
{
    // False (with the failure recorded) when the chair could not be reached
    // or the ladder failed; callers stop with ASSERT_TRUE.
    [[nodiscard]] bool begin(KivoChairSim::ChairProfile profile = withFeatures(1, 2));
    // Runs on the engine thread as a task; a thrown failure is stored as the
    // task loop would.
    Outcome run(const std::function<bool(KivoEngine*)>& task);
    // Lets the follow-up tasks the engine queued for itself run: they come
    // before a task of the default priority.
    void settle();
    std::vector<KivoChairSim::SimulatedChair::Request> requests(uint8_t type, size_t from = 0) const;
    std::shared_ptr<Kivo::System> remote();

    EngineRig rig{false};
    std::shared_ptr<KivoChairSim::SimulatedChair> chair;
};
