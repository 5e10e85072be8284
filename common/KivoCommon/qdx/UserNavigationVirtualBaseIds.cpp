#include "KivoCommon/qdx/UserNavigationVirtualBaseIds.h"

const std::vector<uint32_t>& userNavigationVirtualBaseIds()
{
    static const std::vector<uint32_t> ids{100006, 100007, 100004, 100005, 100078, 100003,
                                           100001, 100000, 100010, 100002, 100079};
    return ids;
}
