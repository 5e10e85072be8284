/*
 * Filters enum items down to the channels, motions, functions and options that suit the current
 * parameter set, and gives the named ones their configured label. Each provider first locks the
 * weak set pointer and returns an empty list if the set is gone, then reads the related parameters
 * that decide which items stay. The two channel providers share namedChannelItems, and the seating
 * inputs resolve names through the same channelNameAtPrefix and keepNamed helpers. Seating options
 * are chosen from the value of the matching seating input, using the same boundary between motions
 * and functions.
 */
#include "KivoCommon/kivoparams/items/ChannelNameItemProviders.h"

#include "KivoCommon/kivoparams/items/EnumItemSelection.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/kivoparams/navigation/UserNavigationOfSet.h"

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;
using Set = std::weak_ptr<ParameterSet_ParameterInterface>;

constexpr uint32_t positionControlTypeId = 690;
constexpr uint32_t seatingInputTypeId = 743;
constexpr uint32_t chairAngleInputType = 11;
// Entry names: of control-I/O channels, of seating motions, of seating functions.
constexpr uint32_t channelNamesId = 0x800037;
constexpr uint32_t seatingMotionNamesId = 0x80002B;
constexpr uint32_t seatingFunctionNamesId = 0x800036;
// Icons: the seating motion type and the seating function's motion.
constexpr uint32_t seatingMotionIconId = 744;
constexpr uint32_t seatingFunctionIconId = 1100;
constexpr uint8_t actuatorsPurpose = 1; // Kivo::Purpose Actuators
constexpr uint8_t allFunctionsProfile = 255;
// The same number as allFunctionsProfile but unrelated: this is an item value, that one a profile
// id.
constexpr uint32_t noSeatingInput = 255;
// Serves both as the highest motion value and as the offset of the functions: 32 is a motion, and
// 33 is function 1.
constexpr uint32_t lastSeatingMotion = 32;

// The input type at the value's low byte is the chair-angle input (11).
bool isChairAngleInput(const ParameterSet_ParameterInterface& set, uint32_t value)
{
    // For value 261, which is 256 + 5, the input type of channel 5 is read. A channel without an
    // input type does not match.
    return inputTypeAt(set, lowByte(value)) == std::optional<uint32_t>(chairAngleInputType);
}

// Keeps the item when the name exists and then takes it as the label
// unless it is empty.
bool keepNamed(EnumItem& item, const std::optional<QString>& name)
{
    // A missing name drops the item, while an empty one keeps it under its old label. The item is
    // changed in place, so callers pass their own copy.
    if (!name)
        return false;
    if (!name->isEmpty())
        item.label = *name;
    return true;
}

// 0 stays; a channel (1..255) stays when it has a name, relabelled; an input
// of the channel at the low byte (256 and above) stays when it is the
// chair-angle input. withNames and withInputs switch the two kinds on.
EnumItems namedChannelItems(const ParameterSet_ParameterInterface& set, const EnumItems& items, bool withNames,
                            bool withInputs)
{
    const std::vector<std::shared_ptr<Parameter>> names = set.parametersForBaseId(channelNamesId);
    EnumItems kept;
    // Copied by value because the source list is const and keepNamed may rewrite the label. The
    // order of the items is preserved.
    for (EnumItem item : items) {
        bool keep = false;
        if (item.value == 0)
            keep = true;
        else if (item.value >= 256)
            keep = withInputs && isChairAngleInput(set, item.value);
        else
            keep = withNames && keepNamed(item, channelNameAtPrefix(names, uint8_t(item.value)));
        if (keep)
            kept.push_back(std::move(item));
    }
    return kept;
}

std::optional<uint32_t> seatingInputOf(uint32_t optionsId)
{
    switch (optionsId) {
    case 700:
        return 739;
    case 711:
        return 740;
    case 733:
        return 741;
    case 734:
        return 742;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> channelNameAtPrefix(const std::vector<std::shared_ptr<Parameter>>& names, uint8_t prefix)
{
    const std::shared_ptr<Parameter> name = firstAtPrefix(names, prefix);
    if (!name)
        return std::nullopt;
    const QVariant shown = name->property(Role::DisplayValue);
    // Only an empty or invalid DisplayValue falls through to the placeholder, so a configured name
    // wins over the default text.
    if (shown.isValid() && !shown.toString().isEmpty())
        return shown.toString();
    const QVariant placeholder = name->property(Role::PlaceHolderValue);
    if (!placeholder.isValid())
        return std::nullopt;
    return placeholder.toString();
}

bool actuatorFunctionInProfile255(const Parameter& parameter, const ParameterSet_ParameterInterface& set)
{
    const std::shared_ptr<const KivoSql::UserNavigationTable> table = userNavigationOf(set);
    for (const KivoSql::UserNavigationProfile& profile : table->profiles) {
        if (profile.id != allFunctionsProfile)
            continue;
        for (const KivoSql::UserNavigationFunction& function : profile.functions) {
            if (function.purpose == actuatorsPurpose && function.prefix == parameter.pid().prefix())
                return true;
        }
        // The first profile 255 decides alone; a later profile with the same id is not searched.
        return false;
    }
    return false;
}

EnumItems enumItemsForPositionControlChairAngle(const Parameter_Enum* parameter, const Set& set,
                                                const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live || !parameter)
        return {};
    const std::optional<uint32_t> mode =
        parameterValue(*live, PId(positionControlTypeId, parameter->pid().prefix(), false));
    if (!mode)
        return {};
    // Mode 1 keeps named channels and mode 3 keeps chair-angle inputs. From items 0, 5 and 261,
    // mode 1 can keep 0 and 5, mode 3 can keep 0 and 261, and another mode keeps only 0.
    return namedChannelItems(*live, items, *mode == 1, *mode == 3);
}

EnumItems enumItemsForNamedChannels(const Parameter_Enum*, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live)
        return {};
    return namedChannelItems(*live, items, true, true);
}

EnumItems enumItemsForSeatingInputs(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live || !parameter)
        return {};
    const uint8_t prefix = parameter->pid().prefix();
    // Function items need 743 to be 2 and no actuator function for this prefix in profile 255. The
    // profile table is searched only when the first condition holds.
    const bool functions = parameterValue(*live, PId(seatingInputTypeId, prefix, false)) == std::optional<uint32_t>(2)
        && !actuatorFunctionInProfile255(*parameter, *live);
    const std::vector<std::shared_ptr<Parameter>> motionNames = live->parametersForBaseId(seatingMotionNamesId);
    const std::vector<std::shared_ptr<Parameter>> functionNames = live->parametersForBaseId(seatingFunctionNamesId);

    EnumItems kept;
    for (EnumItem item : items) {
        // Must come before the range tests, since 255 would otherwise count as function 255 - 32 =
        // 223. The item is kept without a name and with its own label.
        if (item.value == noSeatingInput) {
            kept.push_back(std::move(item));
            continue;
        }
        std::optional<QString> name;
        std::shared_ptr<Parameter> icon;
        if (item.value <= lastSeatingMotion) {
            name = channelNameAtPrefix(motionNames, uint8_t(item.value));
            icon = live->findParameter(PId(seatingMotionIconId, uint8_t(item.value), false));
        } else if (functions) {
            // Value 40 gives function 8, whose name and icon are both read at prefix 8. When
            // functions are off, name stays empty and keepNamed drops the item.
            const uint8_t function = lowByte(item.value - lastSeatingMotion);
            name = channelNameAtPrefix(functionNames, function);
            icon = live->findParameter(PId(seatingFunctionIconId, function, false));
        }
        if (!keepNamed(item, name))
            continue;
        // Without an icon parameter the item keeps the icon it came with.
        if (icon)
            item.icon = icon->property(Role::IconSource).toString();
        kept.push_back(std::move(item));
    }
    return kept;
}

EnumItems enumItemsForSeatingInputOptions(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live || !parameter)
        return {};
    // An options parameter follows the input at its own prefix: 711 at prefix 3 reads 740 at
    // prefix 3. An id outside the four gives no input and so an empty list.
    const std::optional<uint32_t> inputId = seatingInputOf(parameter->pid().baseId());
    const std::optional<uint32_t> input =
        inputId ? parameterValue(*live, PId(*inputId, parameter->pid().prefix(), false)) : std::nullopt;
    if (!input)
        return {};
    // Tested before the comparison with 32, because 255 is also greater than 32 and would get the
    // function options.
    if (*input == noSeatingInput)
        return items;
    // Input 40 gets the function options 6, 7, 8 and 255 unless profile 255 holds an actuator
    // function at this prefix; then it gets the motion options below, as inputs 0..32 do.
    if (*input > lastSeatingMotion && !actuatorFunctionInProfile255(*parameter, *live))
        return itemsWithValues(items, {6, 7, 8, 255});
    return itemsWithValues(items, {0, 1, 2, 3, 4, 5, 6, 255});
}

} // namespace Kivo
