#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantOutput.h"

#include "KivoCommon/kivoparams/items/EnumItemProviders.h"
#include "KivoCommon/kivoparams/items/QuadrantTables.h"

namespace Kivo::ControlIO {

void Parameter_Enum_NewUtilityQuadrantOutput::doFinaliseHook()
{
    const uint32_t id = pid().baseId();
    if (isFirstQuadrantOutputParameterId(id))
        setEnumItemsHook(enumItemsHookFor(EnumItemsProvider::FirstQuadrantOutput, *this));
    else if (isSecondQuadrantOutputParameterId(id))
        setEnumItemsHook(enumItemsHookFor(EnumItemsProvider::SecondQuadrantOutput, *this));
}

} // namespace Kivo::ControlIO
