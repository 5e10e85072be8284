// Value operations across lists: live values onto their targets, the
// comparison of two parameter lists, the state of parameter 54.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"

#include <QVariant>

#include <algorithm>
#include <utility>

namespace Kivo {

// Works in two passes: the first resolves each mapping to a target and a number, the second writes
// them, so every false return comes before the first setValue. A mapping takes the first live
// value whose address and stream id both match; live values that no mapping asks for are ignored.
// With no mappings the answer is true.
bool ParameterSet::applyValues(std::vector<LiveValueEntry> values, std::vector<PositionUpdateEntry> mappings)
{
    // Check every mapping first: a batch with one unserved entry changes nothing.
    std::vector<std::pair<std::shared_ptr<Parameter>, double>> assignments;
    assignments.reserve(mappings.size());
    for (const PositionUpdateEntry& mapping : mappings) {
        const auto value = std::find_if(values.begin(), values.end(), [&](const LiveValueEntry& v) {
            return v.address == mapping.nodeId && v.streamId == mapping.streamId;
        });
        if (value == values.end())
            return false;
        std::shared_ptr<Parameter> target = findParameter(mapping.target);
        if (!target)
            return false; // the set changed since the mappings were made
        assignments.emplace_back(std::move(target), value->value);
    }
    // The shared pointers collected above keep each target alive during the writes. When two
    // mappings name the same target, the later one is written last.
    for (const auto& [target, value] : assignments)
        target->setValue(QVariant(value));
    return true;
}

bool ParameterSet::equalValues(int32_t ownKind, const Parameters& others, int32_t otherKind) const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    if (others.size() != m_parameters.size())
        return false;
    // Compared position by position: the same parameters in another order count as different.
    for (std::size_t i = 0; i < others.size(); ++i) {
        const Parameter* own = m_parameters[i].get();
        const Parameter* other = others[i].get();
        if (!own || !other) {
            if (own != other)
                return false;
            continue;
        }
        if (own->pid().fullId() != other->pid().fullId())
            return false;
        const bool ownBlob = own->metaData().dataType == Enums::DataType_Blob;
        if (ownBlob != (other->metaData().dataType == Enums::DataType_Blob))
            return false;
        if (ownBlob) {
            // Kind 1 selects the written value and any other kind the plain one, separately for
            // each side, so ownKind 1 with otherKind 0 compares written values here with plain
            // values there.
            if ((ownKind == 1 ? own->writtenBlobValue() : own->blobValue()) !=
                (otherKind == 1 ? other->writtenBlobValue() : other->blobValue()))
                return false;
        } else if ((ownKind == 1 ? own->writtenWordValue() : own->wordValue()) !=
                   (otherKind == 1 ? other->writtenWordValue() : other->wordValue())) {
            return false;
        }
    }
    return true;
}

// Raw 0 gives 0 and raw 1 gives 1; raw 5, raw -1 and a missing parameter all give 2.
uint8_t ParameterSet::parameter54State() const
{
    const std::shared_ptr<Parameter> parameter = findParameter(PId(54, 1, false));
    if (!parameter)
        return 2;
    const int32_t value = parameter->wordValue().raw();
    return value == 0 || value == 1 ? uint8_t(value) : 2;
}

} // namespace Kivo
