/*
 * Maps an enum parameter's stored base id to a provider, and a provider to the hook that computes
 * the parameter's items. The two steps are separate because some providers are chosen without a
 * base id. enumItemsHookFor is the entry that honours a process-wide resolver;
 * standardEnumItemsHook goes straight to the built-in choice. The resolver is the only state here,
 * and its mutex guards just the copying and swapping of it.
 */
#include "KivoCommon/kivoparams/items/EnumItemProviders.h"

#include "KivoCommon/kivoparams/items/ChannelNameItemProviders.h"
#include "KivoCommon/kivoparams/items/FunctionInputItemProviders.h"
#include "KivoCommon/kivoparams/items/InputSelectionItemProviders.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/items/QuadrantItemProviders.h"
#include "KivoCommon/kivoparams/items/SimpleItemProviders.h"

#include <mutex>

namespace Kivo {

namespace {

struct ResolverSlot
{
    std::mutex mutex;
    EnumItemsProviderResolver resolver;
};

ResolverSlot& resolverSlot()
{
    // A local static is built on first use, and the language makes that safe when several threads
    // arrive at once.
    static ResolverSlot slot;
    return slot;
}

} // namespace

std::optional<EnumItemsProvider> enumItemsProviderForBaseId(uint32_t baseId)
{
    switch (baseId) {
    case 13:
        return EnumItemsProvider::MotorResistanceProfile;
    case 160:
        return EnumItemsProvider::InputPortMode;
    case 209:
        return EnumItemsProvider::InputPrefix;
    // Only the even ids from 400 to 414 belong here; 401, for instance, falls to the default and
    // gets no provider.
    case 400:
    case 402:
    case 404:
    case 406:
    case 408:
    case 410:
    case 412:
    case 414:
        return EnumItemsProvider::QuadrantStoredOutput;
    case 691:
        return EnumItemsProvider::PositionControlChairAngle;
    case 700:
    case 711:
    case 733:
    case 734:
        return EnumItemsProvider::SeatingInputOptions;
    case 739:
    case 740:
    case 741:
    case 742:
        return EnumItemsProvider::SeatingInputs;
    case 744:
        return EnumItemsProvider::Parameter744;
    case 747:
    case 1005:
    case 1101:
        return EnumItemsProvider::NamedChannels;
    case 1001:
    case 1004:
        return EnumItemsProvider::InputSelectionBasic;
    case 1010:
    case 1011:
        return EnumItemsProvider::InputSelection;
    case 2008:
        return EnumItemsProvider::FunctionType;
    default:
        return std::nullopt;
    }
}

EnumItemsHook standardEnumItemsHook(EnumItemsProvider provider, const Parameter_Enum& parameter)
{
    switch (provider) {
    case EnumItemsProvider::MotorResistanceProfile:
        return &enumItemsForMotorResistanceProfile;
    case EnumItemsProvider::InputPortMode:
        return &enumItemsForInputPortMode;
    case EnumItemsProvider::InputPrefix:
        // Unlike the plain function addresses around it, this is a call that picks a hook from the
        // prefix now, so the parameter must already have its final pid. FunctionType below works
        // the same way.
        return enumItemsHookForInputPrefix(parameter.pid().prefix());
    case EnumItemsProvider::QuadrantStoredOutput:
        return &enumItemsForQuadrantStoredOutput;
    case EnumItemsProvider::PositionControlChairAngle:
        return &enumItemsForPositionControlChairAngle;
    case EnumItemsProvider::SeatingInputOptions:
        return &enumItemsForSeatingInputOptions;
    case EnumItemsProvider::SeatingInputs:
        return &enumItemsForSeatingInputs;
    case EnumItemsProvider::Parameter744:
        return &enumItemsForParameter744;
    case EnumItemsProvider::NamedChannels:
        return &enumItemsForNamedChannels;
    case EnumItemsProvider::InputSelectionBasic:
        return &enumItemsForInputSelectionBasic;
    case EnumItemsProvider::InputSelection:
        return &enumItemsForInputSelection;
    case EnumItemsProvider::FunctionType:
        return enumItemsHookForType(parameter.pid().prefix(), 0);
    case EnumItemsProvider::FirstQuadrantMode:
        return &enumItemsForFirstQuadrantMode;
    case EnumItemsProvider::SecondQuadrantMode:
        return &enumItemsForSecondQuadrantMode;
    case EnumItemsProvider::FirstQuadrantOutput:
        return &enumItemsForFirstQuadrantOutput;
    case EnumItemsProvider::SecondQuadrantOutput:
        return &enumItemsForSecondQuadrantOutput;
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so
    // compilers that check enum switches can point out an enumerator added without a case.
    return EnumItemsHook();
}

void setEnumItemsProviderResolver(EnumItemsProviderResolver resolver)
{
    ResolverSlot& slot = resolverSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.resolver = std::move(resolver);
}

EnumItemsHook enumItemsHookFor(EnumItemsProvider provider, const Parameter_Enum& parameter)
{
    // The resolver is copied under the lock and called after its release. It may therefore call
    // setEnumItemsProviderResolver or this function itself without deadlocking on the
    // non-recursive mutex, and a swap in the meantime can't destroy the copy being run. A call
    // already past the copy still uses the former resolver.
    EnumItemsProviderResolver resolver;
    {
        ResolverSlot& slot = resolverSlot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        resolver = slot.resolver;
    }
    // Whatever a set resolver returns is final: an empty hook from it does not fall back to the
    // standard one.
    return resolver ? resolver(provider, parameter) : standardEnumItemsHook(provider, parameter);
}

} // namespace Kivo
