#include "KivoCommon/qdx/EnumItem.h"

namespace Kivo {

int EnumItem::registerMetaTypes()
{
    static const int id = [] {
        qRegisterMetaType<EnumItems>("Kivo::EnumItems");
        return qRegisterMetaType<EnumItem>("Kivo::EnumItem");
    }();
    return id;
}

} // namespace Kivo
