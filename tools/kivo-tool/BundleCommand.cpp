// kivo-tool bundle: configuration bundle files by hand.
//   bundle info <kcb>
//       loads the bundle as the program does (the parameter sets on the
//       program's metadata database) and prints "primary <id>", one line per
//       configuration ("config <n> slot <s> parameters <count> name <name>"),
//       then per firmware set "firmware-set <n> images <count>" with its
//       images and their requirements. Exit 1 with "error <code>" when the
//       file does not load (codes of the bundle loader, 1 to 5).
#include "FirmwareLines.h"
#include "ToolCommand.h"

#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <QDir>
#include <QLoggingCategory>

namespace {

const char* const kUsage = "bundle info <kcb>";

int info(const QStringList& args, QTextStream& out)
{
    const QString path = ToolArgs::at(args, 1, "bundle file");
    if (args.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(2)));
    // The loader's warnings stay; the parameter sets' debug lines would bury the listing.
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=false"));
    Kivo::Bundle bundle;
    const Kivo::Bundle::LoadResult result = bundle.loadFromFile(QDir::fromNativeSeparators(path));
    if (!result.ok()) {
        out << "error " << result.code << "\n";
        return 1;
    }
    out << "primary " << bundle.primaryConfigId() << "\n";
    int n = 0;
    for (const Kivo::Bundle::Configuration& configuration : bundle.configs()) {
        const size_t parameters = configuration.parameterSet ? configuration.parameterSet->parameters().size() : 0;
        out << "config " << n++ << " slot " << configuration.slot << " parameters " << parameters << " name "
            << configuration.name << "\n";
    }
    n = 0;
    for (const Kivo::FirmwareSet& set : bundle.firmwareSets()) {
        out << "firmware-set " << n++ << " images " << set.size() << "\n";
        for (const auto& image : set) {
            out << "  " << FirmwareLines::image(*image) << "\n";
            for (const auto& requirement : image->requirements())
                out << "    " << FirmwareLines::requirement(*requirement) << " module "
                    << requirement->firmwareModuleId() << "\n";
        }
    }
    return 0;
}

int run(const QStringList& args, QTextStream& out)
{
    const QString action = ToolArgs::at(args, 0, "action (info)");
    if (action == QLatin1String("info"))
        return info(args, out);
    throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
}

const ToolCommandRegistration registration({
    QStringLiteral("bundle"),
    QString::fromLatin1(kUsage),
    run,
});

} // namespace
