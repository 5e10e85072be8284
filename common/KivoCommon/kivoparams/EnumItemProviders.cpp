#include "KivoCommon/kivoparams/EnumItemProviders.h"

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

void setEnumItemsProviderResolver(EnumItemsProviderResolver resolver)
{
    ResolverSlot& slot = resolverSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.resolver = std::move(resolver);
}

EnumItemsHook enumItemsHookFor(EnumItemsProvider provider, const Parameter_Enum& parameter)
{
    EnumItemsProviderResolver resolver;
    {
        ResolverSlot& slot = resolverSlot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        resolver = slot.resolver;
    }
    return resolver ? resolver(provider, parameter) : EnumItemsHook();
}

} // namespace Kivo
