#pragma once

#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/engine/ConnectedChair.h"

#include "KivoCommon/kivoparams/values/PId.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Kivo {
class Parameter;
class ParameterSet;
} // namespace Kivo

// One live-update write packet as the chair received it (WriteParams or
// WriteParamsV2), with the fields either form carries.
struct LivePacket
{
    bool v2 = false;
    int flags = 0;
    int total = 0;
    int flowControl = 0;
    int functionIndex = 0;
    int userFunction = 0;
    int gyroState = 0;
    uint32_t blobId = 0;
    std::vector<uint32_t> ids;
    std::vector<uint32_t> values;
};

// The blobs a live-update session's refresh writes: the program's stamp and
// the tool's identifier.
constexpr uint32_t StampBlob = 0x01800003;
constexpr uint32_t IdentifierBlob = 0x01800002;

// The packets without the session's stamp writes.
std::vector<LivePacket> withoutStamps(const std::vector<LivePacket>& packets);

// The engine after a read of the simulated chair (live update armed by the
// read), with further live-updatable scalars added to the remote set at
// prefix 1, base ids from FirstAddedId: their values are in the chair's
// store too, so packets that carry them land there. Edits run on the engine
// thread, as the set's own thread makes them.
class LiveUpdateSession
{
public:
    static constexpr uint32_t FirstAddedId = 0x5000;

    // The sample chair (or the given profile) with room for added scalars;
    // false when it could not be connected and read.
    [[nodiscard]] bool begin(KivoChairSim::ChairProfile profile = withFeatures(1, 2), int addedInStore = 1000);
    // n further live-updatable scalars (not live-updatable when told), read
    // from the chair as they are; the last n added are returned.
    std::vector<std::shared_ptr<KivoTest::TestParameter>> addScalars(int n, bool liveUpdatable = true);
    // Scalars of these base ids at the prefix (the definition of the sample's
    // parameter 10, its range widened to -1000..1000), read as 0.
    std::vector<std::shared_ptr<KivoTest::TestParameter>> addScalarsAt(const std::vector<uint32_t>& baseIds,
                                                                      uint8_t prefix, bool liveUpdatable = true);
    // Each parameter's raw value plus delta, on the engine thread, in one go.
    void edit(const std::vector<std::shared_ptr<KivoTest::TestParameter>>& parameters, int delta);
    // Lets every task the engine queued for itself run (bounded).
    void drain();
    std::shared_ptr<Kivo::ParameterSet> set();
    std::shared_ptr<Kivo::Parameter> parameter(uint32_t fullId);
    // The write packets the chair received from the request index on.
    std::vector<LivePacket> packets(std::size_t from = 0) const;
    std::size_t requestCount() const;
    bool liveUpdate() { return chair.rig.engine().liveUpdateEnabled(); }

    KivoTest::AccessLevelScope level{16};
    ConnectedChair chair;

private:
    std::vector<std::shared_ptr<KivoTest::TestParameter>> add(const std::vector<uint32_t>& baseIds, uint8_t prefix,
                                                              bool liveUpdatable, bool wideRange);

    std::vector<std::shared_ptr<KivoTest::TestParameter>> m_added;
};
