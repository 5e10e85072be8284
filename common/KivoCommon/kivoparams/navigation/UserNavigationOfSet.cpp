#include "KivoCommon/kivoparams/navigation/UserNavigationOfSet.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {
constexpr uint32_t userProfileTableId = 0x80002A;
} // namespace

KivoSql::UserNavigationTable userNavigationOf(const ParameterSet_ParameterInterface& set)
{
    const std::shared_ptr<Parameter> parameter = set.findParameter(PId(userProfileTableId, 1, false));
    if (!parameter)
        return {};
    const QByteArray blob = parameter->blobValue();
    if (blob.isEmpty())
        return {};
    // Decoded as the set's own table decodes it; a partial table is no table.
    UserProfileTable table;
    if (!table.fromBytes(blob)) {
        qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::userNavigationOf", __LINE__)
                                             << "the user profile table does not decode";
        return {};
    }
    return KivoSql::UserNavigationTable{table.profiles()};
}

} // namespace Kivo
