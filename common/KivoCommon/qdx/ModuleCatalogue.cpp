#include "KivoCommon/qdx/ModuleCatalogue.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/Enums.h"

namespace KivoQdxModules {

const std::map<std::pair<uint32_t, int32_t>, AddableModuleRow>& addableModuleTable()
{
    static const std::map<std::pair<uint32_t, int32_t>, AddableModuleRow> table{
        {{CommonDefs::VQ310Module, 0}, {153, Enums::AccessLevel_OEM}},
        {{CommonDefs::VQ740Module, 0}, {151, Enums::AccessLevel_OEM}},
        {{CommonDefs::FAZ920, 0}, {152, Enums::AccessLevel_OEM}},
        {{CommonDefs::ZOR611Module, 0}, {65, Enums::AccessLevel_HVREngineering}},
        {{CommonDefs::ZOR612Module, 0}, {66, Enums::AccessLevel_HVREngineering}},
        {{CommonDefs::ZOR613Module, 0}, {67, Enums::AccessLevel_HVREngineering}},
        {{CommonDefs::ZOR7xxModule, 0}, {60, Enums::AccessLevel_OEM}},
        {{CommonDefs::ZOR8xxModule, 0}, {61, Enums::AccessLevel_OEM}},
        {{CommonDefs::VornaModule, 1}, {62, Enums::AccessLevel_OEM}},
    };
    return table;
}

} // namespace KivoQdxModules
