// QDXData::slotsForInputType: the slot map filtered by the metadata
// database's NAPI versions of each slot (declared in QDXData.h).
#include "KivoCommon/kivoparams/items/QDXData.h"

#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Kivo::ControlIO::QDXData {

namespace {

// The NAPI versions of a slot's parameter. The metadata database does not
// change during a run, so an answer is kept once it names a NAPI (an empty
// one, which a failed query gives too, is asked again).
KivoQDX::ParameterNapiVersions slotNapis(uint32_t slot)
{
    static std::mutex lock;
    static std::map<uint32_t, KivoQDX::ParameterNapiVersions> known;
    {
        const std::lock_guard<std::mutex> guard(lock);
        const auto it = known.find(slot);
        if (it != known.end())
            return it->second;
    }
    KivoQDX::ParameterNapiVersions answer = KivoQDX::instance().parameterNapiVersions(int(slot));
    if (answer.type != 0) {
        const std::lock_guard<std::mutex> guard(lock);
        known.emplace(slot, answer);
    }
    return answer;
}

} // namespace

std::vector<uint32_t> slotsForInputType(uint32_t inputType, const KivoComms::Blobs::NapiTableData& napiTable)
{
    std::vector<uint32_t> kept;
    for (const auto& [slot, entry] : slotMap()) {
        if (std::find(entry.inputTypes.begin(), entry.inputTypes.end(), int32_t(inputType)) == entry.inputTypes.end())
            continue;
        const KivoQDX::ParameterNapiVersions required = slotNapis(slot);
        const bool carried = Napis::anyNapiMatches(napiTable, [&required](const KivoComms::Blobs::NapiData& napi) {
            return int32_t(napi.name) == required.type
                && std::find(required.versions.begin(), required.versions.end(), napi.version) != required.versions.end();
        });
        if (required.type != 0 && carried)
            kept.push_back(slot);
    }
    // The map walks in ascending order and holds each slot once.
    return kept;
}

} // namespace Kivo::ControlIO::QDXData
