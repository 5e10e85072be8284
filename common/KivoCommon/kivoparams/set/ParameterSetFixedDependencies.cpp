// The dependencies fixed in the program, chosen by base id: what a parameter
// re-evaluates on, and which parameters a new channel marker drives.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo {

namespace {

constexpr uint32_t rulesBlob = 0x800008;
constexpr uint32_t motionMarker = 0x80002B;
constexpr uint32_t positionMarker = 0x800036;
constexpr uint32_t chairAngleMarker = 0x800037;
constexpr uint32_t inputType = 100036;
constexpr uint32_t positionControlType = 690;

PId stored(uint32_t baseId, uint8_t prefix)
{
    return PId(baseId, prefix, false);
}

PId derived(uint32_t baseId, uint8_t prefix)
{
    return PId(baseId, prefix, true);
}

bool inRange(uint32_t id, uint32_t first, uint32_t last)
{
    return id >= first && id <= last;
}

} // namespace

void ParameterSet::registerFixedDependencies(const std::shared_ptr<Parameter>& parameter)
{
    const PId self = notNull(parameter, "registerFixedDependencies: parameter")->pid();
    const uint32_t id = self.baseId();
    const uint8_t p = self.prefix();
    const auto on = [this, self](std::initializer_list<PId> sources) {
        for (PId source : sources)
            addDependency(self, source);
    };
    const auto onEvery = [this, self](uint32_t baseId, bool isVirtual) {
        const Parameters sources = isVirtual ? parametersForVirtualBaseId(baseId) : parametersForBaseId(baseId);
        for (const std::shared_ptr<Parameter>& source : sources)
            addDependency(self, source->pid());
    };
    // 100020..100035 register as the virtual id at p whatever their own flag.
    const auto quadrant = [this, id, p](std::initializer_list<PId> sources) {
        for (PId source : sources)
            addDependency(derived(id, p), source);
    };

    switch (id) {
    case 28: on({stored(29, p), stored(52, p)}); return;
    case 98: on({stored(99, 1)}); return;
    case 111: on({stored(110, 1), stored(175, 1), stored(142, 1), stored(139, p)}); return;
    case 113: on({stored(112, 1), stored(176, 1), stored(144, 1), stored(139, p)}); return;
    case 115: on({stored(114, 1), stored(177, 1), stored(149, 1), stored(139, p)}); return;
    case 163: on({stored(rulesBlob, 1), derived(inputType, p)}); return;
    case 175: on({stored(110, 1), stored(142, 1)}); return;
    case 176: on({stored(112, 1), stored(144, 1)}); return;
    case 177: on({stored(114, 1), stored(149, 1)}); return;
    case 228: case 229: case 230: case 231: on({stored(205, p), stored(206, p)}); return;
    case 691: {
        onEvery(chairAngleMarker, false);
        const std::vector<uint8_t> chairAnglePrefixes = KivoQDX::instance().channelPrefixesForVariant(62, 7);
        if (std::find(chairAnglePrefixes.begin(), chairAnglePrefixes.end(), p) == chairAnglePrefixes.end()) {
            onEvery(1110u + p, false);
            onEvery(100110u + p, true);
        }
        onEvery(inputType, true);
        on({stored(positionControlType, p)});
        return;
    }
    case 700: on({stored(739, p)}); return;
    case 711: on({stored(740, p)}); return;
    case 733: on({stored(741, p)}); return;
    case 734: on({stored(742, p)}); return;
    case 747: case 1101: onEvery(chairAngleMarker, false); onEvery(inputType, true); return;
    case 1001: case 1004: case 1010: case 1011: onEvery(inputType, true); return;
    case 1005: onEvery(chairAngleMarker, false); return;
    case 1151: case 1152: case 1153: on({stored(positionControlType, uint8_t(15 + id - 1151))}); return;
    case 100020: case 100024: case 100028: case 100032: quadrant({derived(id + 1, p), derived(id + 3, p)}); return;
    case 100021: case 100025: case 100029: case 100033:
        quadrant({derived(id + 2, p), stored(401 + (id - 100021), p)});
        return;
    case 100022: case 100026: case 100030: case 100034: quadrant({derived(id + 1, p)}); return;
    case 100023: case 100027: case 100031: case 100035:
        quadrant({derived(id - 2, p), derived(id - 3, p), stored(403 + (id - 100023), p)});
        return;
    case 100084: on({stored(739, p), stored(740, p), stored(741, p), stored(742, p), stored(743, p)}); return;
    case 100085: on({stored(700, p), stored(711, p), stored(733, p), stored(734, p), stored(743, p)}); return;
    case 100086: on({stored(735, p), stored(736, p), stored(737, p), stored(738, p), stored(743, p)}); return;
    case 100200: on({stored(positionControlType, p), stored(694, p)}); return;
    case 100201: case 100202: on({stored(760, p), stored(positionControlType, p), derived(100200, p)}); return;
    case 100203: case 100204: on({stored(761, p), stored(positionControlType, p), derived(100200, p)}); return;
    case motionMarker: on({stored(744, p)}); return;
    case 0x80002E: on({stored(739, p), stored(740, p), stored(741, p), stored(742, p)}); return;
    default: break;
    }
    if (id >= 400 && id <= 414 && id % 2 == 0) {
        on({derived(100021 + (id - 400), p), stored(rulesBlob, 1)});
    } else if (inRange(id, 1111, 1120)) {
        on({stored(positionControlType, uint8_t(id - 1110))});
    } else if (inRange(id, 1141, 1150)) {
        on({stored(positionControlType, uint8_t(id - 1140))});
    } else {
        for (uint32_t first : {100111u, 100131u, 100151u, 100171u})
            if (inRange(id, first, first + 12))
                on({stored(1141 + (id - first), p)});
    }
}

void ParameterSet::registerChannelMarkerDependents(const std::shared_ptr<Parameter>& parameter)
{
    const Parameter& marker = *notNull(parameter, "registerChannelMarkerDependents: parameter");
    const PId self = marker.pid();
    const auto drives = [this, self](uint32_t baseId, bool isVirtual) {
        const Parameters dependents = isVirtual ? parametersForVirtualBaseId(baseId) : parametersForBaseId(baseId);
        for (const std::shared_ptr<Parameter>& dependent : dependents)
            addDependency(dependent->pid(), self);
    };
    const uint32_t id = self.baseId();
    if (self.isVirtual()) {
        if (id == inputType)
            for (uint32_t baseId : {1010u, 1011u, 1001u, 1004u, 691u, 747u, 1101u})
                drives(baseId, false);
        return;
    }
    if (id == 1100 || id == motionMarker || id == positionMarker) {
        for (uint32_t baseId : {739u, 740u, 741u, 742u})
            drives(baseId, false);
        drives(100084, true);
        for (const std::shared_ptr<Parameter>& cell : parametersOfType(Enums::DataType_NewRuleCell))
            addDependency(cell->pid(), self);
    } else if (id == chairAngleMarker) {
        for (uint32_t baseId : {747u, 691u, 1101u, 1005u})
            drives(baseId, false);
    }
}

} // namespace Kivo
