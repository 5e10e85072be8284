#include "KivoCommon/kivoparams/set/MetaParameter.h"

namespace Kivo::Store {

MetaParameter::MetaParameter(MetaDataStore* owner, ParameterDefinition definitionRecord)
    : store(owner)
    , definition(std::move(definitionRecord))
{
}

} // namespace Kivo::Store
