#include "KivoCommon/migration/MigrationRun.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

namespace Kivo {

namespace {
constexpr int cloneLogLevel = 3;

// Clears the flag however the migration ends.
struct MigratingFlag
{
    explicit MigratingFlag(ParameterSet& set)
        : set(set)
    {
        set.setMigrating();
    }
    ~MigratingFlag() { set.clearMigrating(); }
    MigratingFlag(const MigratingFlag&) = delete;
    MigratingFlag& operator=(const MigratingFlag&) = delete;
    ParameterSet& set;
};
} // namespace

std::shared_ptr<ParameterSet> migrateSystemSet(System& system, const Migration& migration)
{
    const std::shared_ptr<ParameterSet> original = system.parameterSet();
    if (!original)
        return nullptr;
    const std::shared_ptr<ParameterSet> copy = ParameterSet::cloneWithReference(original, original, cloneLogLevel);
    if (!copy)
        return nullptr;
    {
        const MigratingFlag migrating(*copy);
        migration.performMigration(*copy);
    }
    // A store without vectors describes no chair: such a program is never installed.
    if (copy->napiTable().vectors.empty()) {
        qCWarning(logKivoCommon()).noquote() << "Kivo::migrateSystemSet: the migration to"
                                             << migration.targetVersion()
                                             << "left no NAPI vector; the program stays as it was";
        return nullptr;
    }
    system.setParameterSet(copy);
    return copy;
}

} // namespace Kivo
