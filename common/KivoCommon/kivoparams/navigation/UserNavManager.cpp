#include "KivoCommon/kivoparams/navigation/UserNavManager.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {
constexpr uint32_t userProfileTableId = 0x80002A;
} // namespace

UserNavManager::UserNavManager(ParameterSet_ParameterInterface* owner)
    : UserNavManager(owner, {})
{
}

UserNavManager::UserNavManager(ParameterSet_ParameterInterface* owner, std::vector<UserProfileTable::Profile> profiles)
    : m_owner(owner)
    , m_table(std::move(profiles))
{
    connect(&m_table, &UserProfileTable::changed, this, &UserNavManager::updateBlob);
}

std::shared_ptr<Parameter> UserNavManager::tableParameter() const
{
    return m_owner ? m_owner->findParameter(PId(userProfileTableId, 1, false)) : nullptr;
}

void UserNavManager::setFunctionField3ForAll(uint8_t value)
{
    m_table.setAudibleCueIdentifierForAll(value);
}

void UserNavManager::updateBlob()
{
    const std::shared_ptr<Parameter> parameter = tableParameter();
    if (!parameter)
        return;
    if (m_table.isPartial()) {
        // Writing it back would drop the profiles the chair holds after the fault.
        qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::UserNavManager::updateBlob", __LINE__)
                                             << "the user profile table did not decode; its blob is kept";
        return;
    }
    parameter->setBlobValue(m_table.toBytes());
}

} // namespace Kivo
