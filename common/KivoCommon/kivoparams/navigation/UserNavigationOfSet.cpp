#include "KivoCommon/kivoparams/navigation/UserNavigationOfSet.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {
constexpr uint32_t userProfileTableId = 0x80002A;
} // namespace

KivoSql::UserNavigationTable userNavigationOf(const ParameterSet_ParameterInterface& set)
{
    const std::shared_ptr<Parameter> table = set.findParameter(PId(userProfileTableId, 1, false));
    if (!table)
        return {};
    const QByteArray blob = table->blobValue();
    if (blob.isEmpty())
        return {};
    KivoSql::CodecResult<KivoSql::UserNavigationTable> decoded = KivoSql::UserNavigationCodec::decode(blob);
    if (!decoded.ok()) {
        qCWarning(logKivoCommon()).noquote() << "Kivo::userNavigationOf" << "the user profile table does not decode:"
                                             << decoded.error;
        return {};
    }
    return std::move(decoded.value);
}

} // namespace Kivo
