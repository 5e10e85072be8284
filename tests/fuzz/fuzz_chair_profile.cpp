// Fuzzes reading a simulated chair's profile from JSON: a document is either
// a profile or refused with a reason; nothing may crash, hang or read out of
// bounds.
// Input: the JSON document.
#include "tests/fuzz/support/FuzzEnvironment.h"

#include "simulator/ChairProfile.h"

#include <cstdint>
#include <cstdlib>

using KivoChairSim::ChairProfile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KivoFuzz::prepareProcess();
    const QByteArray json(reinterpret_cast<const char*>(data), int(size));
    QString error;
    const std::optional<ChairProfile> profile = ChairProfile::fromJson(json, &error);
    if (profile.has_value() == !error.isEmpty())
        std::abort();
    if (profile) {
        for (const KivoChairSim::NodeProfile& node : profile->nodes) {
            if (profile->node(node.id) == nullptr)
                std::abort();
        }
    }
    return 0;
}
