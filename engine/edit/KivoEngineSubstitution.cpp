// Text substitution: a language table loaded into the engine's mapping, then
// the texts of a document's, a set's or the open bundle's text parameters
// replaced by those of the target language. The command line reaches these
// by name; they report on standard output and in the log.
#include "engine/core/KivoEngine.h"

#include "engine/edit/Utf8Cut.h"
#include "engine/program/LocalPath.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/MetaProfileTables.h"
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/files/FileChecks.h"
#include "KivoCommon/kivoparams/kinds/NameBlob.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/FunctionNameInput.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <array>

namespace {

// Texts the program keeps for itself (system name, tables, rules, stamps):
// never substituted, not counted.
constexpr std::array<uint32_t, 11> KeptBaseIds = {0x800002, 0x800003, 0x800005, 0x800006, 0x800008, 0x80002A,
                                                  0x80002C, 0x80002F, 0x800030, 0xC00000, 0xC00001};
constexpr int LevelParametersContext = 455251;

bool isKept(const Kivo::Parameter& parameter)
{
    const uint32_t base = parameter.pid().baseId();
    return std::find(KeptBaseIds.begin(), KeptBaseIds.end(), base) != KeptBaseIds.end()
        || int(parameter.metaData().profileId) == LevelParametersContext;
}

QString contextName(int context)
{
    const auto& names = metaProfileNamesById();
    const auto found = names.find(context);
    return found == names.end() ? QString() : found->second;
}

} // namespace

bool KivoEngine::setSubstitutionMapping(QString fileName, QString targetColumnName, bool isVerbose)
{
    QFile file(localPathFromUrl(fileName));
    if (!FileChecks::notReadable(file.fileName()).isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::setSubstitutionMapping", 7170)
                                       << "Unable to open the language substitution file";
        reportToConsole(QStringLiteral("Unable to open the language substitution file \"%1\"\n").arg(fileName),
                        false);
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    SubstitutionMapping::Sinks sinks;
    sinks.console = [this](const QString& text) { reportToConsole(text, false); };
    sinks.log = [](const QString& text) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::setSubstitutionMapping", 7190) << text.trimmed();
    };
    if (file.size() > SubstitutionMapping::MaxTableBytes) {
        reportToConsole(
            QStringLiteral("%1 is larger than %2 bytes\n").arg(fileName).arg(SubstitutionMapping::MaxTableBytes));
        return false;
    }
    return m_substitutionMapping.load(
        in, targetColumnName, isVerbose,
        [this](const QString& name) { return int(getContextAsMetaProfileId(name)); }, sinks);
}

void KivoEngine::substituteStrings(size_t handle, bool isVerbose)
{
    const std::shared_ptr<Kivo::System> system = getSystem(uint(handle));
    if (!system) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::substituteStrings", 7240)
                                         << "could not find a system from the handle provided";
        setTaskErrorCode(EngineError::FileOpenFailed);
        return;
    }
    substituteStrings(system->parameterSet(), isVerbose);
}

void KivoEngine::substituteStrings(std::shared_ptr<Kivo::ParameterSet> pset, bool isVerbose)
{
    const char* const where = "KivoEngine::substituteStrings";
    if (m_substitutionMapping.isEmpty()) {
        qCDebug(logEngine()).noquote() << kivoTag(where, 7260) << "Skipping substitution as nothing loaded.";
        return;
    }
    if (!pset) {
        qCDebug(logEngine()).noquote() << kivoTag(where, 7264) << "Skipping substitution as no parameter set found.";
        return;
    }
    int counted = 0;
    int matched = 0;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : pset->parametersOfType(Enums::DataType_Blob)) {
        if (!parameter || isKept(*parameter))
            continue;
        ++counted;
        const QString text = Kivo::textFromBlob(parameter->blobValue());
        const int context = int(parameter->metaData().profileId);
        const QString* target = m_substitutionMapping.find(text, context);
        const bool inContext = target != nullptr;
        if (!target)
            target = m_substitutionMapping.find(text, 0);
        const Kivo::PId id = parameter->pid();
        if (!target) {
            const QString display = parameter->displayValue();
            const bool placeholder = display != text;
            qCDebug(logEngine()).noquote() << kivoTag(where, 7301) << "Found no match for" << id.prefix() << ":"
                                           << id.baseId() << "which has context" << contextName(context)
                                           << "and isPlaceholder =" << (placeholder ? "true" : "false");
            if (isVerbose) {
                QString line = QStringLiteral("\nFound no match for \"") + text;
                if (placeholder)
                    line += QStringLiteral("\", parameter has placeholder value \"") + display;
                line += QStringLiteral("\" which has context \"") + contextName(context) + QLatin1Char('"');
                reportToConsole(line, false);
            }
            continue;
        }
        qCDebug(logEngine()).noquote() << kivoTag(where, 7290)
                                       << (inContext ? "text and context matched, updating parameter id:"
                                                     : "text matched, updating parameter id:")
                                       << id.baseId() << "prefix:" << id.prefix();
        // The chair keeps no more than the definition's maximum: a longer
        // text is cut between characters rather than refused or overrun.
        const QByteArray whole = target->toUtf8();
        const QByteArray bytes = cutUtf8(whole, Kivo::functionNameByteLimit(parameter->metaData()));
        if (bytes.size() < whole.size()) {
            qCWarning(logEngine()).noquote() << kivoTag(where, 7296) << "text for parameter id:" << id.baseId()
                                             << "prefix:" << id.prefix() << "cut to" << bytes.size() << "bytes";
            reportToConsole(QStringLiteral("\nText for parameter 0x%1 (prefix %2) cut to %3 bytes: \"%4\"")
                                .arg(id.baseId(), 6, 16, QLatin1Char('0'))
                                .arg(id.prefix())
                                .arg(bytes.size())
                                .arg(QString::fromUtf8(bytes)),
                            false);
        }
        parameter->setBlobValue(bytes);
        ++matched;
    }
    reportToConsole(QStringLiteral("\nSubstituted text for %1/%2 parameters.\n").arg(matched).arg(counted));
}

std::shared_ptr<Kivo::Bundle> KivoEngine::currentBundle() const
{
    if (m_documents.bundles.empty() || !m_documents.bundles.back())
        return nullptr;
    return getBundle(m_documents.bundles.back()->handle());
}

bool KivoEngine::substituteStringsInBundle(bool isVerbose)
{
    if (m_substitutionMapping.isEmpty())
        return true;
    const std::shared_ptr<Kivo::Bundle> bundle = currentBundle();
    if (!bundle) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::substituteStringsInBundle", 7350)
                                         << "could not find a system from the handle provided";
        setTaskErrorCode(EngineError::FileOpenFailed);
        return false;
    }
    const std::vector<Kivo::Bundle::Configuration> configurations = bundle->configs();
    if (configurations.empty()) {
        emit cliTaskMessage(QStringLiteral("Bundle file contains no configurations, skipping substitution"));
        return true;
    }
    QString start = QStringLiteral("Starting substitution of text for %1 configuration(s)").arg(configurations.size());
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::substituteStringsInBundle", 7362) << start;
    if (isVerbose)
        reportToConsole(start + QStringLiteral(" in bundle file %1").arg(bundle->path()), false);
    for (const Kivo::Bundle::Configuration& configuration : configurations) {
        if (isVerbose)
            reportToConsole(QStringLiteral("\nSlot %1 configuration").arg(configuration.slot));
        substituteStrings(configuration.parameterSet, isVerbose);
    }
    return true;
}
