#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

namespace Kivo {

int registerParameterPropertiesMetaType()
{
    static const int id = qRegisterMetaType<ParameterProperties>("Kivo::ParameterProperties");
    return id;
}

} // namespace Kivo
