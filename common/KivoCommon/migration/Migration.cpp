#include "KivoCommon/migration/Migration.h"

#include "KivoCommon/migration/MigrationChecks.h"

Migration::~Migration() = default;

bool Migration::parameterSetIsMigratable(const Kivo::ParameterSet&) const
{
    return true;
}

bool Migration::isWithinVersion(const QString& maximum) const
{
    return Kivo::MigrationChecks::isWithinVersion(m_target, maximum);
}

QString Migration::confirmationMessage() const
{
    return Kivo::MigrationChecks::confirmationMessage(m_target);
}

QString Migration::targetVersion() const
{
    return m_target;
}
