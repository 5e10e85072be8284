/*
 * Turns the user interface's variant lists into typed edit data by element count; a list of
 * another length yields the default-constructed value rather than an error.
 */
#include "KivoCommon/kivoparams/navigation/NavOperationData.h"

namespace Kivo {

AddFunctionData AddFunctionData::fromList(const QVariantList& data)
{
    AddFunctionData converted;
    if (data.size() == 1 || data.size() == 2)
        converted.name = data.at(0).toString().toUtf8();
    // The input stays default-constructed for a one-element list, which executeAddFunction treats
    // as no input chosen.
    if (data.size() == 2)
        converted.input = ScalarValue::fromRaw(data.at(1).toInt());
    return converted;
}

TemplateFunctionData TemplateFunctionData::fromList(const QVariantList& data)
{
    TemplateFunctionData converted;
    if (data.size() != 2)
        return converted;
    converted.name = data.at(0).toString().toUtf8();
    converted.input = data.at(1).toUInt();
    return converted;
}

} // namespace Kivo
