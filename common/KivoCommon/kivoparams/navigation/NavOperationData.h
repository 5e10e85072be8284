#pragma once

#include "KivoCommon/kivoparams/values/ScalarValue.h"

#include <QByteArray>
#include <QVariantList>

#include <cstdint>

namespace Kivo {

// What the user interface hands to an add-function edit: the name (UTF-8)
// and optionally the input, taken as a raw word. One element: the name
// only; two: name and input; any other length: neither.
struct AddFunctionData
{
    QByteArray name;
    ScalarValue input;

    static AddFunctionData fromList(const QVariantList& data);
};

// What the user interface hands to a create-from-template edit: the name
// (UTF-8) and the template function's tree uid. Only a list of exactly two
// elements is used.
struct TemplateFunctionData
{
    QByteArray name;
    uint32_t input = 0;

    static TemplateFunctionData fromList(const QVariantList& data);
};

// The edits that take no data.
struct NoNavData
{
    static NoNavData fromList(const QVariantList&) { return {}; }
};

} // namespace Kivo
