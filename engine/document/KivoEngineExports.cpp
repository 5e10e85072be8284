// A document's content written to plain files outside the document
// formats: CSV exports, the application's log bundle, the texts for
// translation, the raw parameter dump; and the factory write of an image.
#include "engine/core/KivoEngine.h"

#include "engine/document/ParameterDump.h"
#include "engine/program/LocalPath.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/MetaProfileTables.h"
#include "KivoCommon/OwnFiles.h"
#include "KivoCommon/files/CsvExport.h"
#include "KivoCommon/files/FileChecks.h"
#include "KivoCommon/files/SaveFile.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/logging/Logging.h"
#include "KivoCommon/system/System.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <set>

namespace {

// Texts that are stamps, names or tables rather than words to translate.
const std::set<uint32_t> ExcludedTextBaseIds = {0x800002, 0x800003, 0x800005, 0x800006, 0x800008, 0x80002A,
                                                0x80002C, 0x80002F, 0x800030, 0xC00000, 0xC00001};
// Writes old + appended through a file beside the target renamed into
// place, so a failed write leaves the old content as it was.
bool appendThroughSaveFile(const QString& path, const QByteArray& appended)
{
    // Read before it is replaced: a target no save may replace is not read either.
    if (!FileChecks::notSaveTarget(path).isEmpty())
        return false;
    QByteArray old;
    if (QFileInfo::exists(path)) {
        QFile existing(path);
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        old = existing.readAll();
    }
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(old) != old.size() || file.write(appended) != appended.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool KivoEngine::exportCSV(size_t handle, QString table, QString filename, int accessLevel)
{
    const auto transaction = startTransactionFromHeaders(QStringLiteral("exportCSV"),
                                                         QStringLiteral("export file as csv"), TraceHeaders());
    const auto finish = [&transaction] {
        if (transaction)
            transaction->finish();
    };
    const QString path = localPathFromUrl(filename);
    const auto system = getSystem(static_cast<uint>(handle));
    const bool parameters = table == QLatin1String("parameters");
    if (!parameters && table != QLatin1String("logs")) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::exportCSV", 4921)
                                         << "exporting table \"" + table + " \"not yet supported";
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::exportCSV", 4922)
                                         << "supported tables are \"parameters\", \"logs\"";
        setTaskErrorCode(EngineError::GenericOperationError);
        finish();
        return false;
    }
    if (!system) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::exportCSV", 4930) << "no current file";
        setTaskErrorCode(EngineError::GenericOperationError);
        finish();
        return false;
    }
    const auto set = system->parameterSet();
    if (!set) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::exportCSV", 4936) << "current file has no parameters";
        setTaskErrorCode(EngineError::GenericOperationError);
        finish();
        return false;
    }
    // The caller's level is only a wish: nobody exports what they may not see.
    const int level = std::min(accessLevel, int(AccessLevels::instance()->currentAccessLevel()));
    // An export never replaces the document's own file.
    const bool written = FileChecks::inputNamedBy(path, {system->path()}).isEmpty()
                         && (parameters ? Kivo::exportParametersCsv(path, *set, level)
                                        : Kivo::exportLogsCsv(path, *system));
    if (!written) {
        setTaskErrorCode(EngineError::FileSaveFailed)->setTaskErrorData(path);
        finish();
        return false;
    }
    finish();
    emit cliTaskMessage(path);
    return taskSucceeded();
}

bool KivoEngine::exportLogs()
{
    const auto transaction = startTransactionFromHeaders(QStringLiteral("exportLogs"), QStringLiteral("export logs"),
                                                         TraceHeaders());
    startGenericProgress();
    Kivo::Logging* log = Kivo::Logging::instance();
    QString fileName;
    bool answered = false;
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    // The connection lives only while this call waits: a late answer to an
    // earlier export reaches nobody.
    const QMetaObject::Connection answer = QObject::connect(
        log, &Kivo::Logging::logsExported, &wait,
        [&](const QString& name) {
            fileName = name;
            answered = true;
            wait.quit();
        },
        Qt::QueuedConnection);
    log->exportLogs();
    limit.start(ExportLogsLimitMs);
    if (!answered)
        wait.exec();
    QObject::disconnect(answer);
    if (!answered)
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::exportLogs", 4960)
                                         << "the log service did not answer within" << ExportLogsLimitMs << "ms";
    setTaskResult(QDir::toNativeSeparators(fileName));
    if (fileName.isEmpty())
        setTaskFailed();
    if (transaction)
        transaction->finish();
    return taskSucceeded();
}

bool KivoEngine::extractStrings(size_t handle, const QString& filename)
{
    const auto system = getSystem(static_cast<uint>(handle));
    const auto set = system ? system->parameterSet() : nullptr;
    if (!set)
        return false;
    const QString path = localPathFromUrl(filename);
    const bool existed = QFileInfo::exists(path);
    const bool guard = Kivo::csvFormulaGuardEnabled();
    QString text;
    if (!existed)
        text += QStringLiteral("original,context\n");
    const auto& names = metaProfileNamesById();
    for (const auto& parameter : set->parametersOfType(Enums::DataType_Blob)) {
        if (ExcludedTextBaseIds.count(parameter->pid().baseId()))
            continue;
        QString value = parameter->displayValue();
        if (value.isEmpty())
            value = parameter->property(Kivo::ParameterPropertyRole::PlaceHolderValue).toString();
        const auto profile = names.find(int(parameter->metaData().profileId));
        const QString context = profile != names.end() ? profile->second : QString();
        text += Kivo::csvTextCell(value, guard) + QLatin1Char(',') + Kivo::csvTextCell(context, guard)
                + QLatin1Char('\n');
    }
    return appendThroughSaveFile(path, text.toUtf8());
}

QString KivoEngine::parameterDumpPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
           + QStringLiteral("/parameterDump.dat");
}

bool KivoEngine::dumpParameters(size_t handle)
{
    // Every value in clear text, secrets included: for developers only.
    requireAccessLevel(ParameterDumpAccessLevel);
    const auto system = getSystem(static_cast<uint>(handle));
    const auto set = system ? system->parameterSet() : nullptr;
    if (!set)
        return false;
    const QString path = parameterDumpPath();
    OwnFiles::makeFolder(QFileInfo(path).absolutePath());
    if (ParameterDump::write(path, *set))
        return true;
    qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::dumpParameters", 4990) << "cannot write"
                                     << QDir::toNativeSeparators(path);
    return false;
}

QString KivoEngine::getUniqueFilename(QString filename, QString extension)
{
    const QFileInfo info(filename);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    QString candidate = base + QLatin1Char('.') + extension;
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = base + QStringLiteral(" (%1).").arg(n) + extension;
    return candidate;
}

bool KivoEngine::factoryWriteKci(size_t handle, KivoEngine::WriteOptions options)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::factoryWriteKci", 5010) << "factoryWriteKci";
    if (!writeWithoutReboot(handle, options))
        return taskSucceeded();
    if (!deleteAllChairConfigs())
        return taskSucceeded();
    const bool stored = storeChairConfig(1);
    if (taskErrorCode() == EngineError::ChairConfigsNotSupported) {
        clearTaskError();
        return true;
    }
    return stored;
}

bool KivoEngine::factoryWriteKci(size_t handle)
{
    return factoryWriteKci(handle, KivoEngine::WriteOptions());
}
