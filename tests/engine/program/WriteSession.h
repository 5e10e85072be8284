#pragma once

// The engine connected to a simulated chair whose program it has read, for
// the tests of writing a program, of the chair configurations and of the
// store tasks.
#include "tests/common/system/SystemTestSupport.h"
#include "tests/engine/ConnectedChair.h"

#include "simulator/ChairProfile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Kivo {
class ParameterSet;
class System;
} // namespace Kivo

// Access levels of the views' actions; a key grants at most HVR Engineering.
constexpr int DealerLevel = 16;
constexpr int OemLevel = 32;
constexpr int EngineeringLevel = 64;

// The sample chair with the chair-configuration and log features (version
// 1 and 2), its store version set (raw Q15.16) unless 0.
KivoChairSim::ChairProfile writableChair(uint32_t storeVersion = 0);

struct WriteSession : ConnectedChair
{
    explicit WriteSession(int accessLevel = EngineeringLevel)
        : levelWanted(accessLevel)
    {
    }

    // Connected, the ladder climbed and the chair's program read into the
    // remote document, then the access level of the session (the key's
    // certificate set its own meanwhile); false (with the failure recorded)
    // otherwise.
    [[nodiscard]] bool begin(KivoChairSim::ChairProfile profile = writableChair(), bool readProgram = true);
    // A file document of the sample program (the generated one the sample
    // chair holds), edited on the engine thread before it is added; its handle.
    uint addFileDocument(const std::function<void(Kivo::ParameterSet&)>& edit = {});
    uint remoteHandle();
    // Runs on the engine thread (a task's step).
    void onEngine(const std::function<void(KivoEngine*)>& step);
    // The chair's value (raw Q15.16) of a full id, or nullopt.
    std::optional<uint32_t> chairScalar(uint32_t fullId) const;
    // Requests of the store writers (WriteParams and WriteParamsV2) so far.
    std::size_t writeRequests() const;

    int levelWanted;
    std::optional<KivoTest::AccessLevelScope> level;
};
