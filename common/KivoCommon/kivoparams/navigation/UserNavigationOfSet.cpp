#include "KivoCommon/kivoparams/navigation/UserNavigationOfSet.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {

constexpr uint32_t userProfileTableId = 0x80002A;

struct DecodedBlob
{
    QByteArray blob;
    std::shared_ptr<const KivoSql::UserNavigationTable> table;
    bool decodes = false;
};

const std::shared_ptr<const KivoSql::UserNavigationTable>& emptyTable()
{
    static const auto empty = std::make_shared<const KivoSql::UserNavigationTable>();
    return empty;
}

// The blob's bytes are the key: a shared copy of the same data compares by
// its pointer, another copy by its bytes.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

} // namespace

std::shared_ptr<const KivoSql::UserNavigationTable> userNavigationOf(const ParameterSet_ParameterInterface& set)
{
    const std::shared_ptr<Parameter> parameter = set.findParameter(PId(userProfileTableId, 1, false));
    if (!parameter)
        return emptyTable();
    const QByteArray blob = parameter->blobValue();
    if (blob.isEmpty())
        return emptyTable();
    thread_local DecodedBlob last;
    if (!last.table || !sameBytes(last.blob, blob)) {
        // Decoded as the set's own table decodes it; a partial table is no table.
        UserProfileTable table;
        last.decodes = table.fromBytes(blob);
        last.table = last.decodes ? std::make_shared<const KivoSql::UserNavigationTable>(
                                        KivoSql::UserNavigationTable{table.profiles()})
                                  : emptyTable();
        last.blob = blob;
    }
    if (!last.decodes)
        qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::userNavigationOf", __LINE__)
                                             << "the user profile table does not decode";
    return last.table;
}

} // namespace Kivo
