#include "KivoCommon/migration/MigrationAvailability.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/firmware/OEMVersions.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/migration/MigrationRegistry.h"
#include "KivoCommon/system/System.h"

#include <memory>
#include <optional>

namespace {

constexpr uint32_t systemNameBlobId = 0x800001;

// What every migration is asked about, read once per question.
struct Question
{
    std::shared_ptr<Kivo::ParameterSet> set;
    KivoComms::Blobs::NapiTableData table;
    QString maximum;
    int level = 0;
};

// None when nothing may be offered (no set, or no system name to limit by).
std::optional<Question> ask(const Kivo::System& system, const QString& maximum)
{
    Question question;
    question.set = system.parameterSet();
    if (!question.set)
        return std::nullopt;
    question.table = question.set->napiTable();
    question.maximum = maximum;
    if (question.maximum.isEmpty()) {
        const std::shared_ptr<Kivo::Parameter> name =
            question.set->findParameter(Kivo::PId(systemNameBlobId, 1, false));
        if (!name)
            return std::nullopt;
        question.maximum = OEMVersions().maxConfigVersion(QString::fromUtf8(name->blobValue()));
    }
    question.level = int(AccessLevels::instance()->currentAccessLevel());
    return question;
}

bool passes(const Migration& migration, const Kivo::System& system, const Question& question, bool limited)
{
    bool ok = !limited || migration.isWithinVersion(question.maximum);
    // Every check is asked, also after a refusal.
    ok = migration.napiTableIsMigratable(question.table) && ok;
    ok = migration.parameterSetIsMigratable(*question.set) && ok;
    if (!system.isFile())
        ok = migration.remoteSystemIsMigratable(system) && ok;
    return ok;
}

bool belowOem(const Question& question)
{
    return question.level <= int(Enums::AccessLevel_Dealer);
}

} // namespace

QStringList availableMigrations(const Kivo::System& system, const QString& maximum)
{
    return availableMigrations(system, maximum, migrationRegistry());
}

const Migration* findMigrationForSystem(const Kivo::System& system, const QString& maximum, bool alwaysLimit)
{
    return findMigrationForSystem(system, maximum, alwaysLimit, migrationRegistry());
}

QStringList availableMigrations(const Kivo::System& system, const QString& maximum,
                                const std::vector<const Migration*>& registry)
{
    QStringList targets;
    const std::optional<Question> question = ask(system, maximum);
    if (!question)
        return targets;
    const bool limited = !question->maximum.isEmpty() && belowOem(*question);
    for (const Migration* migration : registry) {
        if (migration && passes(*migration, system, *question, limited))
            targets.prepend(migration->targetVersion());
    }
    return targets;
}

const Migration* findMigrationForSystem(const Kivo::System& system, const QString& maximum, bool alwaysLimit,
                                        const std::vector<const Migration*>& registry)
{
    const std::optional<Question> question = ask(system, maximum);
    if (!question)
        return nullptr;
    const bool limited = !question->maximum.isEmpty() && (alwaysLimit || belowOem(*question));
    for (const Migration* migration : registry) {
        if (migration && passes(*migration, system, *question, limited))
            return migration;
    }
    return nullptr;
}
