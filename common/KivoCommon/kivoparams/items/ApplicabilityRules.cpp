// The applicability rules and the tables that choose them. Ids that a rule
// reads: 13 motor resistance profile, 99 and 2026 switches at prefix 1, 209
// user input configuration, 690 position control type, 743 seating input
// type, 1003 the gate of 1000..1004, virtual 100036 control input type,
// 100075 advanced-settings switch, 100200 position target choice.
#include "KivoCommon/kivoparams/items/ApplicabilityRules.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/BlobKind.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantMode.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <initializer_list>

namespace Kivo {

namespace {

using Rule = bool (*)(const Parameter&, const ParameterSet_ParameterInterface&);
using KivoComms::Blobs::NapiName;

constexpr uint32_t userInputConfigurationId = 209;
// The hiding test for channels 121..124 reads 209 at this fixed prefix, whichever of the four
// channels is asked about. applicableByUserInputConfiguration reads 209 at the parameter's own
// channel prefix instead, so the two look at the same parameter only on channel 9.
constexpr uint8_t userInputConfigurationPrefix = 9;
constexpr uint32_t positionControlTypeId = 690;
constexpr uint32_t seatingInputTypeId = 743;
constexpr uint32_t advancedSettingsId = 100075;

bool contains(std::initializer_list<uint32_t> values, uint32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A missing value counts as 0 here. Rules that must treat a missing parameter differently test the
// optional themselves.
bool isSet(const std::optional<uint32_t>& value)
{
    return value && *value != 0;
}

// The channel a parameter works on: for the position ids numbered by
// channel it follows from the base id (prefixes 1..10, then 15..17),
// otherwise it is the parameter's own prefix.
uint8_t channelPrefixOf(const Parameter& parameter)
{
    const PId pid = parameter.pid();
    const uint32_t id = pid.baseId();
    if (pid.isStored()) {
        // Two separate id blocks carry the channel: 716..729 give 1..14 (716 - 715 = 1, 729 - 715
        // = 14) and 748..750 give 15..17 (748 - 733 = 15).
        if (id >= 716 && id <= 729)
            return uint8_t(id - 715);
        if (id >= 748 && id <= 750)
            return uint8_t(id - 733);
        // The group number itself is left out because it closes the group before it: 1120 is
        // channel 10 of group 1110, while 1121 is channel 1 of group 1120.
        for (const uint32_t group : {1110u, 1120u, 1130u}) {
            if (id > group && id <= group + 10)
                return uint8_t(id - group);
        }
        return pid.prefix();
    }
    for (const uint32_t group : {100110u, 100130u, 100150u, 100170u}) {
        if (id > group && id <= group + 10)
            return uint8_t(id - group);
        // The three ids after the first ten jump to channels 15..17: 100121 lies 11 above 100110
        // and gives 11 + 4 = 15, and 100123 gives 17. Channels 11..14 have no id in these groups.
        if (id > group + 10 && id <= group + 13)
            return uint8_t(id - group + 4);
    }
    return pid.prefix();
}

bool hidden(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    return inputHiddenByUserInputConfiguration(channelPrefixOf(parameter), set);
}

std::optional<uint32_t> inputType(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    return inputTypeAt(set, channelPrefixOf(parameter));
}

// Reads 690 on the channel that channelPrefixOf derives, not on the parameter's own prefix. Stored
// id 1125, for example, reads 690 at prefix 5. The final false in the PId selects the stored id;
// virtual ids are built with true.
std::optional<uint32_t> positionControlType(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    return parameterValue(set, PId(positionControlTypeId, channelPrefixOf(parameter), false));
}

// A channel the metadata database does not know has no features.
bool channelFeature(uint8_t prefix, uint32_t bits)
{
    const std::optional<KivoQDX::ChannelInstance> channel = KivoQDX::instance().channelInstance(prefix);
    // One matching bit is enough, so a mask of several bits asks for any of them, not for all.
    return channel && (channel->features & bits) != 0;
}

// --- the rules -------------------------------------------------------------

bool alwaysApplicable(const Parameter&, const ParameterSet_ParameterInterface&)
{
    return true;
}

bool neverApplicable(const Parameter&, const ParameterSet_ParameterInterface&)
{
    return false;
}

bool applicableWithNapi11Version3(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    if (!set.supportsMinimumNAPI(NapiName(11), 3))
        return false;
    const PId pid = parameter.pid();
    if (!pid.isVirtual())
        return true;
    const bool profileEnd = pid.prefix() == 254 || pid.prefix() == 255;
    // Two exclusions remain once the NAPI version fits: 100002, 100078 and 100079 do not apply at
    // prefixes 254 and 255, while 100010 is excluded at 255 only and still applies at 254.
    if (contains({100002, 100078, 100079}, pid.baseId()) && profileEnd)
        return false;
    return !(pid.baseId() == 100010 && pid.prefix() == 255);
}

bool applicableUnlessInputHidden(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    return !hidden(parameter, set);
}

bool applicableIfInputFeatures(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    return !hidden(parameter, set) && channelHasInputFeatures(channelPrefixOf(parameter));
}

// The accepted input types are template arguments because a Rule is a plain function pointer and
// cannot capture a list; each instantiation is a rule of its own. A channel without an input type
// does not apply, even when it is not hidden.
template<uint32_t... Types>
bool applicableIfInputTypeIn(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    if (hidden(parameter, set))
        return false;
    const std::optional<uint32_t> type = inputType(parameter, set);
    return type && contains({Types...}, *type);
}

bool applicableIfChannelFeatureBit3(const Parameter& parameter, const ParameterSet_ParameterInterface&)
{
    return channelFeature(channelPrefixOf(parameter), 0x8);
}

bool applicableUnlessParameter99Cleared(const Parameter&, const ParameterSet_ParameterInterface& set)
{
    const std::optional<uint32_t> value = parameterValue(set, PId(99, 1, false));
    // Only a value that is present and 0 turns the rule off; a set without parameter 99 leaves the
    // id applicable. This is the opposite default to isSet.
    return !value || *value != 0;
}

bool applicableIfParameter2026Set(const Parameter&, const ParameterSet_ParameterInterface& set)
{
    return isSet(parameterValue(set, PId(2026, 1, false)));
}

// Without the profile there is nothing to enable the ids it gates.
bool applicableIfMotorResistanceProfile20(const Parameter&, const ParameterSet_ParameterInterface& set)
{
    // An empty optional never equals one that holds 20, so a missing parameter 13 gives false
    // without a separate test.
    return parameterValue(set, PId(13, 1, false)) == std::optional<uint32_t>(20);
}

bool applicableByUserInputConfiguration(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    const std::optional<uint32_t> value =
        parameterValue(set, PId(userInputConfigurationId, channelPrefixOf(parameter), false));
    return value && isUserInputConfigurationAllowed(parameter, *value);
}

bool applicableByParameter1003(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    // The access level is tested first, so above Dealer the gate is not read and cannot hide
    // anything. At Dealer or below, a missing gate, 1 or 2 applies, and 0 or 3 does not. 1003 has
    // no table entry, so the gate stays applicable itself.
    if (int32_t(AccessLevels::instance()->currentAccessLevel()) > Enums::AccessLevel_Dealer)
        return true;
    const std::optional<uint32_t> gate = parameterValue(set, PId(1003, channelPrefixOf(parameter), false));
    return !gate || *gate == 1 || *gate == 2;
}

bool applicableBySeatingInputType(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    const std::optional<uint32_t> type =
        parameterValue(set, PId(seatingInputTypeId, channelPrefixOf(parameter), false));
    if (!type)
        return false;
    // Types 0 and 1 select the virtual ids 100084..100086 and other types select the stored ids,
    // so the two groups are not shown together for one channel. With type 2, id 700 applies and
    // 100084 does not.
    const bool firstKind = *type == 0 || *type == 1;
    const uint32_t id = parameter.pid().baseId();
    if (contains({100084, 100085, 100086}, id))
        return firstKind;
    if (contains({700, 711, 733, 734, 735, 736, 737, 738, 739, 740, 741, 742}, id))
        return !firstKind;
    return false;
}

bool applicableIfPositionChannel(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    return positionChannelUsesPrefix(set, channelPrefixOf(parameter));
}

// A parameter whose own value is not 0 stays applicable even when 690 is 0 or missing, so a stored
// order does not vanish from view. The value is tested first, and 690 is read only when it is 0.
bool applicableIfSequenceOrderUsed(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    return parameter.wordValue().toUInt() != 0 || isSet(positionControlType(parameter, set));
}

// A missing 690 matches no Type, because an empty optional differs from one that holds a number.
// Types 1, 2 and 3 each have a virtual id block; the stored blocks cover types 1 and 2 only.
template<uint32_t Type>
bool applicableIfPositionControlType(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    return positionControlType(parameter, set) == std::optional<uint32_t>(Type);
}

// --- choosing ----------------------------------------------------------------

struct RuleRange
{
    uint32_t first;
    uint32_t last;
    Rule rule;
};

// Base ids are compared within one table only: virtual 1 and 2 here say nothing about stored 1 and
// 2. An id added to a range must also be one its rule knows, since several rules test the base id
// again and return false for the rest.
constexpr RuleRange virtualRules[] = {
    {1, 1, &applicableByUserInputConfiguration},
    {2, 2, &neverApplicable},
    {100000, 100007, &applicableWithNapi11Version3},
    {100010, 100010, &applicableWithNapi11Version3},
    {100078, 100079, &applicableWithNapi11Version3},
    {100020, 100020, &ControlIO::applicableForQuadrantMode},
    {100022, 100022, &ControlIO::applicableForQuadrantMode},
    {100024, 100024, &ControlIO::applicableForQuadrantMode},
    {100026, 100026, &ControlIO::applicableForQuadrantMode},
    {100028, 100028, &ControlIO::applicableForQuadrantMode},
    {100030, 100030, &ControlIO::applicableForQuadrantMode},
    {100032, 100032, &ControlIO::applicableForQuadrantMode},
    {100034, 100034, &ControlIO::applicableForQuadrantMode},
    {100036, 100036, &applicableIfInputFeatures},
    {100037, 100040, &applicableIfInputOptionEnabled},
    {100074, 100074, &applicableIfInputOptionEnabled},
    {100041, 100073, &applicableUnlessInputHidden},
    {100100, 100106, &applicableUnlessInputHidden},
    {100075, 100075, &applicableIfInputTypeIn<1, 2, 5, 7, 9>},
    {100084, 100086, &applicableBySeatingInputType},
    {100087, 100091, &applicableIfParameter2026Set},
    {100111, 100123, &applicableIfSequenceOrderUsed},
    {100131, 100143, &applicableIfPositionControlType<1>},
    {100151, 100163, &applicableIfPositionControlType<3>},
    {100171, 100183, &applicableIfPositionControlType<2>},
    {100200, 100200, &applicableByPositionControlType},
    {100201, 100204, &applicableForPositionTargetSlot},
};

// Ids that steer other rules, such as 209, 743 and 1003, are left out on purpose of the lookup:
// they fall through to alwaysApplicable and stay reachable whatever value they hold. 690 is
// listed, but its rule lets it through except on seating-module channels.
constexpr RuleRange storedRules[] = {
    {98, 98, &applicableUnlessParameter99Cleared},
    {160, 160, &neverApplicable},
    {401, 401, &neverApplicable},
    {403, 403, &neverApplicable},
    {405, 405, &neverApplicable},
    {407, 407, &neverApplicable},
    {409, 409, &neverApplicable},
    {411, 411, &neverApplicable},
    {413, 413, &neverApplicable},
    {415, 415, &neverApplicable},
    {760, 761, &neverApplicable},
    {1141, 1153, &neverApplicable},
    {162, 162, &applicableIfChannelFeatureBit3},
    {163, 163, &applicableIfInputOptionEnabled},
    {167, 168, &applicableIfInputTypeIn<10>},
    {181, 181, &applicableIfInputTypeIn<11>},
    {202, 202, &applicableByUserInputConfiguration},
    {204, 208, &applicableByUserInputConfiguration},
    {210, 211, &applicableByUserInputConfiguration},
    {220, 231, &applicableByUserInputConfiguration},
    {500, 508, &applicableIfMotorResistanceProfile20},
    {690, 698, &applicableByPositionControlType},
    {762, 762, &applicableByPositionControlType},
    {700, 700, &applicableBySeatingInputType},
    {711, 711, &applicableBySeatingInputType},
    {733, 742, &applicableBySeatingInputType},
    {716, 729, &applicableIfPositionChannel},
    {748, 750, &applicableIfPositionChannel},
    {1000, 1002, &applicableByParameter1003},
    {1004, 1004, &applicableByParameter1003},
    {1111, 1120, &applicableIfSequenceOrderUsed},
    {1121, 1130, &applicableIfPositionControlType<1>},
    {1131, 1140, &applicableIfPositionControlType<2>},
};

// The ranges of a table do not overlap; an id in none always applies.
template<size_t N>
Rule findRule(const RuleRange (&table)[N], uint32_t id)
{
    for (const RuleRange& range : table) {
        if (id >= range.first && id <= range.last)
            return range.rule;
    }
    return &alwaysApplicable;
}

Rule ruleFor(PId id)
{
    return id.isVirtual() ? findRule(virtualRules, id.baseId()) : findRule(storedRules, id.baseId());
}

} // namespace

Parameter::ApplicabilityHook applicabilityRuleFor(PId id, Enums::ParamDisplayType displayType)
{
    // The display type is decided before the tables, so a table row for a blob's id has no effect.
    if (displayType == Enums::ParamDisplayType_Blob)
        return isShownBlob(id.baseId()) ? &alwaysApplicable : &neverApplicable;
    return ruleFor(id);
}

// --- rules other kinds call ----------------------------------------------------

bool applicableIfInputOptionEnabled(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    if (hidden(parameter, set))
        return false;
    // The type restriction is for 163 alone; the other ids sent here depend on the switch only.
    // Type 7 shows the difference: it allows the switch 100075 itself but rules out 163. A missing
    // type does not rule 163 out.
    if (parameter.pid().baseId() == 163) {
        const std::optional<uint32_t> type = inputType(parameter, set);
        if (type && !contains({1, 2, 5, 9}, *type))
            return false;
    }
    return isSet(parameterValue(set, PId(advancedSettingsId, channelPrefixOf(parameter), true)));
}

bool applicableByPositionControlType(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    // Channels of the seating module (reason 7 on variant 62) have no position control.
    constexpr int32_t seatingModuleReason = 7;
    constexpr uint16_t seatingModuleVariant = 62;
    const uint8_t prefix = channelPrefixOf(parameter);
    const std::vector<uint8_t> seating =
        KivoQDX::instance().channelPrefixesForVariant(seatingModuleReason, seatingModuleVariant);
    // This test comes before the one for 690, so on a seating-module channel even the control type
    // parameter itself does not apply.
    if (std::find(seating.begin(), seating.end(), prefix) != seating.end())
        return false;
    const uint32_t id = parameter.pid().baseId();
    if (id == positionControlTypeId)
        return true;
    const std::optional<uint32_t> type = positionControlType(parameter, set);
    if (!type)
        return false;
    // Types 1 and 3 share one group of ids and type 2 has its own. With type 2, 695 applies and
    // 691 does not; with type 0, only 690 above remains. A new type needs a case here or its ids
    // stay inapplicable.
    switch (*type) {
    case 1:
    case 3:
        return contains({691, 692, 693, 694, 762, 100200}, id);
    case 2:
        return contains({695, 696, 697, 698}, id);
    default:
        return false;
    }
}

bool applicableForPositionTargetSlot(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    const std::optional<uint32_t> type = positionControlType(parameter, set);
    if (!type || (*type != 1 && *type != 3))
        return false;
    // The four slots are two pairs, 100201/100202 and 100203/100204, and k picks the member of a
    // pair: the first for type 1, the second for type 3.
    const uint32_t k = *type == 1 ? 0 : 1;
    const std::optional<uint32_t> choice = parameterValue(set, PId(100200, channelPrefixOf(parameter), true));
    if (!choice)
        return false;
    const uint32_t id = parameter.pid().baseId();
    // The choice picks the pair: 1 the first, 2 the second, 3 both. Type 3 with choice 2 gives
    // 100203 + 1 = 100204 alone; type 1 with choice 3 gives 100201 and 100203.
    switch (*choice) {
    case 1:
        return id == 100201 + k;
    case 2:
        return id == 100203 + k;
    case 3:
        return id == 100201 + k || id == 100203 + k;
    default:
        return false;
    }
}

bool inputHiddenByUserInputConfiguration(uint8_t prefix, const ParameterSet_ParameterInterface& set)
{
    if (prefix < 121 || prefix > 124)
        return false;
    const std::optional<uint32_t> configuration =
        parameterValue(set, PId(userInputConfigurationId, userInputConfigurationPrefix, false));
    return configuration && *configuration != 5;
}

bool channelHasInputFeatures(uint8_t prefix)
{
    // The mask is 0x6, so either bit alone is sufficient.
    return channelFeature(prefix, 0x4 | 0x2);
}

bool isUserInputConfigurationAllowed(const Parameter& parameter, uint32_t value)
{
    const uint32_t id = parameter.pid().baseId();
    // Virtual ids must be settled before the number tests below, which hold for stored ids. Only
    // virtual 1 can apply, and only under value 4.
    if (parameter.pid().isVirtual())
        return id == 1 && value == 4;
    // Values 0, 1, 6 and 7 cover this group; 204 adds value 4, and 206 drops 1 and 7. Under value
    // 4, therefore, 204 and 211 apply among the stored ids, together with virtual 1.
    if (id == 202 || id == 205 || id == 207 || id == 208)
        return contains({0, 1, 6, 7}, value);
    switch (id) {
    case 204:
        return contains({0, 1, 4, 6, 7}, value);
    case 206:
        return contains({0, 6}, value);
    case 210:
        return contains({2, 3}, value);
    case 211:
        return contains({2, 3, 4}, value);
    default:
        break;
    }
    if (id >= 220 && id <= 227)
        return value == 5;
    if (id >= 228 && id <= 231)
        return contains({0, 6}, value);
    // An id routed here by storedRules but not listed above never applies, so the table and this
    // function have to be extended together.
    return false;
}

} // namespace Kivo
