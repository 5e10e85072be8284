/*
 * Resolves link ids without a lookup and asks the metadata database for the others.
 */
#include "KivoCommon/kivoparams/rules/VirtualId.h"

#include "KivoCommon/qdx/KivoQDX.h"

namespace Kivo::ControlIO {

uint16_t baseId(VirtualId id)
{
    if (isLinkId(id.id))
        return id.id;
    return KivoQDX::instance().virtualIoBaseId(id);
}

} // namespace Kivo::ControlIO
