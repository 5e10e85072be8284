#include "KivoCommon/qdx/FirmwareAppAlias.h"

#include <map>

namespace {

const std::map<unsigned, unsigned>& aliases()
{
    static const std::map<unsigned, unsigned> table = {{22, 7}};
    return table;
}

} // namespace

unsigned mapFirmwareAppId(unsigned applicationId)
{
    const auto it = aliases().find(applicationId);
    return it == aliases().end() ? applicationId : it->second;
}

bool isMappedFirmwareApp(unsigned applicationId)
{
    return aliases().count(applicationId) != 0;
}
