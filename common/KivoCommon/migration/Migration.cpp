#include "KivoCommon/migration/Migration.h"

Migration::~Migration() = default;

bool Migration::parameterSetIsMigratable(const Kivo::ParameterSet&) const
{
    return true;
}

QString Migration::targetVersion() const
{
    return QString();
}
