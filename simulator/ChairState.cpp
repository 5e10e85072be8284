#include "simulator/ChairState.h"

#include "simulator/ChairSimLog.h"

namespace KivoChairSim {

namespace {
// A chair running for days keeps only its latest refusals.
constexpr std::size_t MaxRefusalsKept = 1000;
} // namespace

void ChairState::refuse(const std::string& reason)
{
    qCInfo(logChairSim()).noquote() << "refused:" << QString::fromStdString(reason);
    if (refusals.size() >= MaxRefusalsKept)
        refusals.erase(refusals.begin());
    refusals.push_back(reason);
}

} // namespace KivoChairSim
