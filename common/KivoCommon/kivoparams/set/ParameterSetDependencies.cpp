// The dependency list of a parameter set: the rules by base id and data type
// when a parameter joins, the fixed table by base id, and what finalise adds.
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <initializer_list>

namespace Kivo {

namespace {

// Fills the dependency list that tells which parameters to update when another one changes. Rules
// by type link a single parameter, while registerFinaliseDependencies walks the whole set for
// constraints and function purposes and ends with the fixed pairs. Links are made between ids, so
// either end may be absent from the set. Some links run both ways, so the list contains cycles.
constexpr uint32_t rulesBlob = 0x800008;
constexpr uint32_t userProfileTableBlob = 0x80002A;
constexpr uint32_t motionMarker = 0x80002B;
constexpr uint32_t positionMarker = 0x800036;
constexpr uint32_t advancedSettings = 100075;
constexpr uint32_t stopDrivingAndSeating = 100074;
constexpr uint32_t functionType = 2008;

PId stored(uint32_t baseId, uint8_t prefix)
{
    return PId(baseId, prefix, false);
}

PId derived(uint32_t baseId, uint8_t prefix)
{
    return PId(baseId, prefix, true);
}

// Looks at the base id alone; a caller that needs a virtual id has to test for it separately. The
// gap between the ranges matters, as 100074 and 100075 are sources for other parameters and not
// rule cells. ruleCellIds must cover the same ranges.
bool isRuleCellId(uint32_t baseId)
{
    return (baseId >= 100041 && baseId <= 100073) || (baseId >= 100100 && baseId <= 100106);
}

// The virtual rule-cell ids at a prefix, 100041..100073 then 100100..100106.
std::vector<PId> ruleCellIds(uint8_t prefix)
{
    std::vector<PId> ids;
    for (uint32_t id = 100041; id <= 100073; ++id)
        ids.push_back(derived(id, prefix));
    for (uint32_t id = 100100; id <= 100106; ++id)
        ids.push_back(derived(id, prefix));
    return ids;
}

} // namespace

// The dependent comes first and the source second; swapping them compiles but reverses the
// direction of updates.
void ParameterSet::addDependency(PId dependent, PId source)
{
    m_dependencies.addDependency(dependent, source);
}

// Links just the sources present at the time of the call. Sources that join later have to be
// linked from their own side.
void ParameterSet::dependOnEveryInstance(const std::vector<PId>& dependents, std::initializer_list<uint32_t> baseIds)
{
    for (uint32_t baseId : baseIds)
        for (const std::shared_ptr<Parameter>& source : parametersForBaseId(baseId))
            for (PId dependent : dependents)
                addDependency(dependent, source->pid());
}

// These six ids are also the cases of the first switch in registerTypeDependencies. The two lists
// must agree, or the link would depend on which side joined first.
void ParameterSet::dependOnRuleContextBlobs(const std::vector<PId>& ids)
{
    dependOnEveryInstance(ids, {0x80002D, 0x80002E, 0x800031, 0x800033, 0x800034, 0x800032});
}

void ParameterSet::dependOnMotionMarkers(const std::vector<PId>& ids)
{
    dependOnEveryInstance(ids, {motionMarker});
}

// Besides the position markers, the stored 1100 instances count as sources too.
void ParameterSet::dependOnPositionMarkers(const std::vector<PId>& ids)
{
    dependOnEveryInstance(ids, {positionMarker, 1100});
}

void ParameterSet::registerTypeDependencies(const std::shared_ptr<Parameter>& parameter)
{
    const Parameter& p = *notNull(parameter, "registerTypeDependencies: parameter");
    const PId id = p.pid();
    const uint8_t b = id.prefix();

    switch (id.baseId()) {
    case 0x80002D: case 0x80002E: case 0x800031: case 0x800032: case 0x800033: case 0x800034:
        // The reverse of dependOnRuleContextBlobs: a blob that joins after the rule cells links
        // itself to those already there.
        for (const std::shared_ptr<Parameter>& cell : parametersOfType(Enums::DataType_NewRuleCell))
            if (isRuleCellId(cell->pid().baseId()) && cell->pid().isVirtual())
                addDependency(cell->pid(), id);
        break;
    default:
        break;
    }

    const auto dependsOnAll = [this, id](const std::vector<PId>& sources) {
        for (PId source : sources)
            addDependency(id, source);
    };
    switch (p.metaData().dataType) {
    case Enums::DataType_Enum_InputPortMode:
        // The parameter takes over the value of the stored 160 at its prefix right away and
        // follows it from then on. Without a 160 it keeps its own value and gets no link.
        if (const std::shared_ptr<Parameter> portMode = findParameter(stored(160, b))) {
            parameter->setWordValue(portMode->wordValue());
            addDependency(id, portMode->pid());
        }
        break;
    case Enums::DataType_NewRuleCell:
        addDependency(id, stored(rulesBlob, 1));
        addDependency(id, stored(userProfileTableBlob, 1));
        dependOnRuleContextBlobs({id});
        dependOnMotionMarkers({id});
        dependOnPositionMarkers({id});
        // The first link is turned round: the stored 163 depends on the cell. The cell in turn
        // depends on 100074 and on the 39 other rule cells at its prefix, and as those register
        // likewise, cells depend on each other mutually.
        if (isRuleCellId(id.baseId())) {
            addDependency(stored(163, b), id);
            addDependency(id, derived(stopDrivingAndSeating, b));
            for (PId other : ruleCellIds(b))
                if (other.baseId() != id.baseId())
                    addDependency(id, other);
        }
        break;
    case Enums::DataType_ControlIOEnableInputType:
    case Enums::DataType_ControlIOInputTypeFailSafe:
    case Enums::DataType_ControlIOInputTypeStabilityChecking:
    case Enums::DataType_ControlIOInputTypeNormallyClosed:
        // Derived 2 is the port mode at the same prefix, whereas the metadata blob is taken from
        // prefix 1 for all channels.
        addDependency(id, derived(2, b));
        addDependency(id, stored(ruleMetadataBlobId, 1));
        addDependency(id, derived(advancedSettings, b));
        dependsOnAll(ruleCellIds(b));
        break;
    case Enums::DataType_ControlIOInputType:
        dependsOnAll(ruleCellIds(b));
        break;
    case Enums::DataType_ControlIOInputTypeStopDrivingAndSeating:
        addDependency(id, derived(advancedSettings, b));
        dependsOnAll(ruleCellIds(b));
        break;
    case Enums::DataType_Enum_NewUtilityQuadrantOutput:
    case Enums::DataType_Enum_NewUtilityQuadrantMode:
    case Enums::DataType_Enum_ActuatorAppliedLimits:
        addDependency(id, stored(rulesBlob, 1));
        break;
    case Enums::DataType_Enum_AudibleCueIdentifier:
        addDependency(id, stored(2026, 1));
        addDependency(id, stored(userProfileTableBlob, 1));
        break;
    default:
        break;
    }
}

void ParameterSet::registerConstraintDependencies(const std::shared_ptr<Parameter>& parameter)
{
    const Parameter& p = *notNull(parameter, "registerConstraintDependencies: parameter");
    // A constraint of 0 means there is none. Others are resolved by constraintSource, so a change
    // to the limiting parameter reaches the limited one.
    for (uint32_t constraint : {p.constraintMaximum(), p.constraintMinimum()}) {
        if (constraint == 0)
            continue;
        addDependency(p.pid(), constraintSource(constraint));
    }
    // Related ids carry no prefix and are taken at the parameter's own: a related 1111 on a
    // parameter at prefix 4 means the stored 1111 at prefix 4.
    for (uint32_t related : p.metaData().sourceParameterIds)
        addDependency(p.pid(), stored(related, p.pid().prefix()));
}

// Ties a function's primary input to the type stored for its profile. A Drive function with prefix
// 5 in profile 2 makes derived 100005 at prefix 5 depend on stored 2008 at prefix 2. Purposes
// without a case get no link.
void ParameterSet::registerFunctionPurposeDependency(const UserProfileTable::Function& function,
                                                     const UserProfileTable::Profile& profile)
{
    uint32_t primaryInput = 0;
    switch (function.purpose) {
    case Enums::Purpose_Drive: primaryInput = 100005; break;
    case Enums::Purpose_Actuators: primaryInput = 100004; break;
    case Enums::Purpose_MouseMover: primaryInput = 100013; break;
    case Enums::Purpose_Utility: primaryInput = 100015; break;
    case Enums::Purpose_SwitchControl: primaryInput = 100018; break;
    default: return;
    }
    addDependency(derived(primaryInput, function.prefix), stored(functionType, profile.id));
}

void ParameterSet::registerStaticDependencies()
{
    // Written as source, then dependent, the opposite of addDependency's order: {70, 71} makes 71
    // depend on 70. Each pair also appears reversed, so both sides follow each other.
    static constexpr std::pair<uint32_t, uint32_t> pairs[] = {
        {70, 71}, {92, 93}, {93, 94}, {74, 72}, {72, 73}, {71, 70},
        {93, 92}, {94, 93}, {72, 74}, {73, 72}, {14, 12}, {12, 14},
    };
    for (const auto& [source, dependent] : pairs)
        addDependency(stored(dependent, 1), stored(source, 1));
    const Parameters all = m_parameters;
    for (const std::shared_ptr<Parameter>& parameter : all)
        registerFixedDependencies(parameter);
    registerNavigationDependencies({}, -1);
}

// Constraints come first and the fixed links last, after the navigation parameters have been
// attached, so that whatever attaching adds to the set is covered by the final walk.
void ParameterSet::registerFinaliseDependencies()
{
    const Parameters all = m_parameters;
    for (const std::shared_ptr<Parameter>& parameter : all)
        registerConstraintDependencies(parameter);
    // A copy: binding the flag parameters may touch the table's owner.
    const std::vector<UserProfileTable::Profile> profiles = m_userNavManager->userProfileTable().profiles();
    // Decides just whether profile parameters are attached and refreshed; the links by function
    // purpose are made either way.
    const bool bindsNavigation = supportsMinimumNAPI(KivoComms::Blobs::NapiName(11), 3);
    for (const UserProfileTable::Profile& profile : profiles) {
        if (bindsNavigation)
            m_userNavManager->attachProfileParameters(profile);
        for (const UserProfileTable::Function& function : profile.functions)
            registerFunctionPurposeDependency(function, profile);
    }
    // Refreshed once after the loop, when all profiles have been attached, not once per profile.
    if (bindsNavigation)
        m_userNavManager->refreshDerivedParameters();
    registerStaticDependencies();
}

void ParameterSet::removeDependencies(PId id)
{
    m_dependencies.remove(id);
}

} // namespace Kivo
