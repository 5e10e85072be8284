// kivo-tool migrate: the configuration migrations, on the program's metadata.
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"

#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/migration/MigrationAvailability.h"
#include "KivoCommon/migration/MigrationRegistry.h"
#include "KivoCommon/system/System.h"

#include <QRegularExpression>

namespace {

KivoComms::Blobs::NapiTableData tableFrom(const QStringList& args, int first)
{
    std::vector<int32_t> ids;
    for (int i = first; i < args.size(); ++i) {
        bool ok = false;
        const int32_t id = args.at(i).toInt(&ok);
        if (!ok || !Kivo::Napis::catalogue().vectors.count(id))
            throw ToolUsageError(QStringLiteral("not a catalogue vector id: %1").arg(args.at(i)));
        ids.push_back(id);
    }
    return Kivo::Napis::makeNapiTable(1, ids);
}

const Migration& migrationTo(const QString& target)
{
    for (const Migration* migration : migrationRegistry()) {
        if (migration->targetVersion() == target)
            return *migration;
    }
    throw ToolUsageError(QStringLiteral("no migration to %1").arg(target));
}

// One line per vector: its entries (name:version) and whether it is a vector of the release.
void printTable(const KivoComms::Blobs::NapiTableData& table, const QString& release, QTextStream& out)
{
    for (const KivoComms::Blobs::NapiVector& vector : table.vectors) {
        QStringList entries;
        for (const KivoComms::Blobs::NapiData& napi : vector)
            entries << QStringLiteral("%1:%2").arg(uint32_t(napi.name)).arg(napi.version);
        out << "vector " << entries.join(QLatin1Char(' ')) << " ("
            << (Kivo::Napis::isMarketRelease(vector, release) ? release : QStringLiteral("no release")) << ")\n";
    }
}

int list(QTextStream& out)
{
    for (const Migration* migration : migrationRegistry())
        out << migration->targetVersion() << ": " << migration->confirmationMessage() << "\n";
    return 0;
}

int check(const QStringList& args, QTextStream& out)
{
    const KivoComms::Blobs::NapiTableData table = tableFrom(args, 1);
    for (const Migration* migration : migrationRegistry())
        out << migration->targetVersion() << " " << (migration->napiTableIsMigratable(table) ? "yes" : "no") << "\n";
    return 0;
}

int run(const QStringList& args, QTextStream& out)
{
    const Migration& migration = migrationTo(ToolArgs::at(args, 1, "target version"));
    const KivoComms::Blobs::NapiTableData table = tableFrom(args, 2);
    if (!migration.napiTableIsMigratable(table))
        throw ToolFailure(QStringLiteral("the table cannot be migrated to %1").arg(migration.targetVersion()));
    const std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(table);
    if (!set)
        throw ToolFailure(QStringLiteral("no parameter set for that table"));
    set->setMigrating();
    migration.performMigration(*set);
    set->clearMigrating();
    printTable(set->napiTable(), migration.targetVersion(), out);
    out << "parameters: " << set->parameters().size() << "\n";
    return 0;
}

int offer(const QStringList& args, QTextStream& out)
{
    int first = 1;
    QString maximum;
    if (args.value(1) == QLatin1String("--max")) {
        maximum = ToolArgs::at(args, 2, "maximum version");
        static const QRegularExpression dotted(QStringLiteral("^\\d+(\\.\\d+)*$"));
        if (!dotted.match(maximum).hasMatch())
            throw ToolUsageError(QStringLiteral("not a configuration version (such as 7.2): %1").arg(maximum));
        first = 3;
    }
    const KivoComms::Blobs::NapiTableData table = tableFrom(args, first);
    const std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(table);
    if (!set)
        throw ToolFailure(QStringLiteral("no parameter set for that table"));
    set->populate({}, {}, KivoComms::Blobs::CentralDirectory(), 0);
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    system->setIsFile(true);
    system->setParameterSet(set);
    out << "offered: " << availableMigrations(*system, maximum).join(QLatin1Char(' ')) << "\n";
    const Migration* chosen = findMigrationForSystem(*system, maximum, !maximum.isEmpty());
    out << "chosen: " << (chosen ? chosen->targetVersion() : QStringLiteral("none")) << "\n";
    return 0;
}

int runGroup(const QStringList& args, QTextStream& out)
{
    const QString action = ToolArgs::at(args, 0, "action (list, check, run, offer)");
    if (action == QLatin1String("list"))
        return list(out);
    if (action == QLatin1String("check"))
        return check(args, out);
    if (action == QLatin1String("run"))
        return run(args, out);
    if (action == QLatin1String("offer"))
        return offer(args, out);
    throw ToolUsageError(QStringLiteral("unknown migrate action: %1").arg(action));
}

const char* const kHelp = R"help(The configuration migrations, on the program's metadata.
  list                              the migrations, newest first, with their question
  check <vector id>...              which migrations take a table of those vectors
  run <target> <vector id>...       migrates a new set of those vectors and prints
                                    its table (exit 1 when the table cannot go there)
  offer [--max <version>] <vector id>...
                                    the targets offered for a document of those
                                    vectors, oldest first, and the one chosen
A vector id is one of the catalogue's (the program's NAPI vectors); a target or
--max is a configuration version such as 7.2.
Example:
  kivo-tool migrate offer --max 7.2 2042
)help";

const ToolCommandRegistration registration({
    QStringLiteral("migrate"),
    QStringLiteral("migrate list\n"
                   "migrate check <vector id>...\n"
                   "migrate run <target version> <vector id>...\n"
                   "migrate offer [--max <version>] <vector id>..."),
    runGroup,
    QString::fromUtf8(kHelp),
});

} // namespace
