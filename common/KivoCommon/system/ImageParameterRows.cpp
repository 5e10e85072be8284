#include "KivoCommon/system/ImageParameterRows.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

namespace Kivo {

namespace {

QVariant unsignedValue(uint32_t value)
{
    return QVariant(uint(value));
}

} // namespace

void addImageParameterRows(const ParameterSet& set, QVariantList& scalars, QVariantList& blobs)
{
    using Row = QVariantHash;
    const std::optional<PId> napiId = set.napiTableParameterId();
    const uint32_t napiFullId = napiId ? napiId->fullId() : 0u;
    for (const std::shared_ptr<Parameter>& parameter : set.parameters()) {
        if (!parameter || parameter->pid().isVirtual())
            continue;
        const uint32_t fullId = parameter->pid().fullId();
        if (parameter->metaData().dataType == Enums::DataType_Blob) {
            // The NAPI row holds that id; a parameter under it would fail every save.
            if (napiId && fullId == napiFullId)
                continue;
            blobs << Row{{QStringLiteral("id"), unsignedValue(fullId)}, {QStringLiteral("value"), parameter->blobValue()}};
        } else {
            scalars << Row{{QStringLiteral("id"), unsignedValue(fullId)},
                           {QStringLiteral("value"), int(parameter->wordValue().raw())}};
        }
    }
    if (napiId)
        blobs << Row{{QStringLiteral("id"), unsignedValue(napiFullId)}, {QStringLiteral("value"), set.napiTableBytes()}};
}

} // namespace Kivo
