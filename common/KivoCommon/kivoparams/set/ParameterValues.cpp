#include "KivoCommon/kivoparams/set/ParameterValues.h"

namespace Kivo {

void registerParameterValueMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<ScalarParameterValue>("Kivo::ScalarParameterValue");
        qRegisterMetaType<std::vector<ScalarParameterValue>>("std::vector<Kivo::ScalarParameterValue>");
        qRegisterMetaType<BlobParameterValue>("Kivo::BlobParameterValue");
        qRegisterMetaType<std::vector<BlobParameterValue>>("std::vector<Kivo::BlobParameterValue>");
        return true;
    }();
    (void)registered;
}

} // namespace Kivo
