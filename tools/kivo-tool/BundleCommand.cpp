// kivo-tool bundle: configuration bundle files (.kcb).
// What each action does and takes is the group's help text (kHelp below).
#include "FirmwareLines.h"
#include "ToolCommand.h"

#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <QDir>

namespace {

const char* const kUsage = "bundle info <kcb>";

// What a bundle loader code means (BundleLoadResult.h).
QString loadFailureText(int code)
{
    switch (code) {
    case Kivo::BundleLoadResult::OpenFailed:
        return QStringLiteral("missing, unreadable, damaged, another kind of file or another key");
    case Kivo::BundleLoadResult::UnsupportedVersion:
        return QStringLiteral("a bundle format this program does not know");
    case Kivo::BundleLoadResult::QueryFailed:
        return QStringLiteral("its tables cannot be read, or it holds more images than a bundle may");
    case Kivo::BundleLoadResult::ParameterSetFailed:
        return QStringLiteral("a configuration's program does not fit the metadata");
    case Kivo::BundleLoadResult::ImageWithoutRequirement:
        return QStringLiteral("a firmware image has no requirement");
    default:
        return QStringLiteral("it does not load");
    }
}

int info(const QStringList& args, QTextStream& out)
{
    const QString path = ToolArgs::at(args, 1, "bundle file");
    if (args.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(2)));
    ToolArgs::regularFile(path);
    Kivo::Bundle bundle;
    const Kivo::Bundle::LoadResult result = bundle.loadFromFile(QDir::fromNativeSeparators(path));
    if (!result.ok())
        throw ToolFailure(QStringLiteral("cannot load %1: %2 (%3)").arg(path, loadFailureText(result.code)).arg(result.code));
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

const char* const kHelp = R"help(Configuration bundle files (.kcb).
  info <kcb>   loads the bundle as the program does (its programs on the
               program's metadata database) and prints "primary <id>", one line
               per configuration ("config <n> slot <s> parameters <count> name
               <name>"), then per firmware set "firmware-set <n> images <count>"
               with its images and their requirements
A file that does not load: one line on stderr with the loader's code and its
meaning, exit 1.
Example:
  kivo-tool bundle info chairs.kcb
)help";

const ToolCommandRegistration registration({
    QStringLiteral("bundle"),
    QString::fromLatin1(kUsage),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
