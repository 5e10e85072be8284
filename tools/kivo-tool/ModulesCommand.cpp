// kivo-tool modules: the module catalogue of the metadata database (without --db the program's
// copy).
// What each action does and takes is the group's help text (kHelp below).
#include "QdxToolActions.h"

#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace {

int catalogue(KivoQDX& qdx, const QStringList&, QTextStream& out)
{
    for (const KivoQDX::ModuleChannels& entry : qdx.profiledModuleChannels()) {
        out << entry.moduleDisplayNameId << " key " << entry.moduleKey << " order " << entry.sortOrder << " "
            << entry.moduleName << ":";
        for (const KivoQdxModules::MetaProfileChannel& channel : entry.channels)
            out << " " << channel.first << "/" << channel.second;
        out << "\n";
    }
    return 0;
}

int addable(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QByteArray table = ToolArgs::napiTable(ToolArgs::at(args, 0, "NAPI table hex"));
    for (const KivoQDX::AddableModule& module : qdx.modulesForNapis(table))
        out << module.moduleDisplayNameId << " key " << module.moduleKey << " variant "
            << module.hardwareVariantIndex << " access " << module.accessLevel << " order " << module.sortOrder
            << " " << module.name << "\n";
    return 0;
}

int name(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const auto [module, channel] =
        qdx.moduleName(int32_t(toolNumber(args, 0, "reason", 255)), uint8_t(toolNumber(args, 1, "prefix", 255)));
    if (module.isEmpty() && channel.isEmpty())
        out << "no channel\n";
    else
        out << module << " / " << channel << "\n";
    return 0;
}

int parameters(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const int32_t module = int32_t(toolNumber(args, 0, "module display name id", 0x7FFFFFFF));
    const int32_t key = int32_t(toolNumber(args, 1, "module key", 255));
    const QByteArray table = ToolArgs::napiTable(ToolArgs::at(args, 2, "NAPI table hex"));
    std::vector<KivoQDX::ModuleParameter> found = qdx.moduleParameters(module, key, table);
    for (uint8_t hasParameters : {uint8_t(0), uint8_t(1)}) {
        const std::vector<KivoQDX::ModuleParameter> derived =
            qdx.moduleDerivedParameters(module, key, table, hasParameters);
        found.insert(found.end(), derived.begin(), derived.end());
    }
    for (const KivoQDX::ModuleParameter& parameter : found)
        out << "reason " << parameter.channelReasonId << " prefix " << parameter.pid.prefix() << " id "
            << parameter.pid.baseId() << (parameter.pid.isVirtual() ? " virtual" : "") << "\n";
    return 0;
}

int pages(KivoQDX& qdx, const QStringList&, QTextStream& out)
{
    const QHash<uint32_t, uint32_t> orders = qdx.metaProfileSortOrders();
    std::vector<std::pair<uint32_t, uint32_t>> sorted;
    for (auto it = orders.cbegin(); it != orders.cend(); ++it)
        sorted.emplace_back(it.value(), it.key());
    std::sort(sorted.begin(), sorted.end());
    for (const auto& [order, id] : sorted)
        out << order << " " << id << " " << qdx.metaProfileName(id) << "\n";
    return 0;
}

int hash(KivoQDX& qdx, const QStringList&, QTextStream& out)
{
    const QByteArray digest = qdx.databaseFileHash();
    if (digest.isEmpty()) {
        throw ToolFailure(QStringLiteral("cannot read %1").arg(qdx.databasePath()));
    }
    out << digest.toHex() << "\n";
    return 0;
}

int run(const QStringList& arguments, QTextStream& out)
{
    return runQdxToolAction("modules",
                            {{"catalogue", &catalogue, 0},
                             {"addable", &addable, 1},
                             {"name", &name, 2},
                             {"parameters", &parameters, 3},
                             {"pages", &pages, 0},
                             {"hash", &hash, 0}},
                            arguments, out);
}

const char* const kHelp = R"help(The module catalogue of the metadata database (without --db the program's copy).
  catalogue                       every module fitting with its pages
  addable <napi table hex>        the modules a chair with that table can add
  name <reason> <prefix>          module and channel name of a channel
  parameters <module id> <module key> <napi table hex>
                                  stored and derived parameters of a fitted module
  pages                           metaprofile pages by sort order
  hash                            SHA-1 of the database file
%NAPITABLE%
Example:
  kivo-tool modules addable "01 01 06 01 01 05 01 07 01 08 01 09 01 0b 02"
)help";

const ToolCommandRegistration registration({
    QStringLiteral("modules"),
    QStringLiteral("modules [--db <file>] catalogue\n"
                   "modules [--db <file>] addable <napi table hex>\n"
                   "modules [--db <file>] name <reason> <prefix>\n"
                   "modules [--db <file>] parameters <module id> <module key> <napi table hex>\n"
                   "modules [--db <file>] pages\n"
                   "modules [--db <file>] hash"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
