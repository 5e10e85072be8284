// Saving documents: a configuration as an image (or its parameters as
// CSV), a bundle as a bundle file, the connected chair's program and its
// module list under names that do not exist yet. The writers replace a
// target only once the whole file is written.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/program/LocalPath.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/files/CsvExport.h"
#include "KivoCommon/files/SaveFile.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"

#include <QDir>
#include <QTextStream>

namespace {

const QString ModuleInfoHeading = QStringLiteral("hardware_variant,serial_number,hardware_version,firmware_versions");

// Marks a span failed for a writer that returned false.
void failSpan(const std::shared_ptr<TraceSpan>& span)
{
    if (span) {
        span->setStatus(TraceSpan::Status::InternalError);
        span->finish();
    }
}

} // namespace

bool KivoEngine::save(size_t handle)
{
    const auto transaction = startTransactionFromHeaders(QStringLiteral("save"), QStringLiteral("save file"),
                                                         TraceHeaders());
    const auto finish = [&transaction] {
        if (transaction)
            transaction->finish();
    };
    // Asks for a name where the document has none; empty when the user cancels.
    const auto nameFor = [this](const QString& path) {
        if (!path.isEmpty())
            return path;
        const QString answer = getSaveFileName();
        if (answer.isEmpty()) {
            setTaskErrorCode(EngineError::OperationCancelled);
            return QString();
        }
        return localPathFromUrl(answer);
    };
    const uint32_t id = static_cast<uint32_t>(handle);
    // A document or a bundle, each saved the same way.
    const auto saveTo = [&](auto& document, const QString& operation) {
        const QString name = nameFor(document.path());
        if (name.isEmpty()) {
            finish();
            return false;
        }
        const auto span = transaction ? transaction->startChild(QStringLiteral("writeToFile"), operation) : nullptr;
        if (!document.writeToFile(name)) {
            setTaskErrorCode(EngineError::FileSaveFailed)->setTaskErrorData(name);
            failSpan(span);
        } else if (span) {
            span->finish();
        }
        finish();
        return taskSucceeded();
    };
    if (const auto system = getSystem(id))
        return saveTo(*system, QStringLiteral("save config to file"));
    if (const auto bundle = getBundle(handle)) {
        if (bundle->primaryConfigId() == 0)
            bundle->setPrimaryConfigId(1);
        return saveTo(*bundle, QStringLiteral("save bundle to file"));
    }
    finish();
    qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::save", 5210) << "no current file";
    setTaskErrorCode(EngineError::GenericOperationError);
    return false;
}

bool KivoEngine::saveAs(size_t handle, QString fname)
{
    const auto transaction = startTransactionFromHeaders(QStringLiteral("saveAs"), QStringLiteral("save file as"),
                                                         TraceHeaders());
    const auto finish = [&transaction] {
        if (transaction)
            transaction->finish();
    };
    const QString path = localPathFromUrl(fname);
    const uint32_t id = static_cast<uint32_t>(handle);
    if (const auto system = getSystem(id)) {
        // Only the lower-case extension exports: "chair.CSV" is an image.
        if (fname.endsWith(QLatin1String(".csv"))) {
            if (!exportCSV(handle, QStringLiteral("parameters"), fname,
                           AccessLevels::instance()->currentAccessLevel()))
                setTaskFailed();
        } else {
            const auto span = transaction ? transaction->startChild(QStringLiteral("writeToFile"),
                                                                    QStringLiteral("save config to file"))
                                          : nullptr;
            if (!system->writeToFile(path)) {
                setTaskErrorCode(EngineError::FileSaveFailed)->setTaskErrorData(path);
                failSpan(span);
            } else if (span) {
                span->finish();
            }
        }
        finish();
        return taskSucceeded();
    }
    if (const auto bundle = getBundle(handle)) {
        if (bundle->primaryConfigId() == 0)
            bundle->setPrimaryConfigId(1);
        const auto span = transaction ? transaction->startChild(QStringLiteral("writeToFile"),
                                                                QStringLiteral("save bundle to file"))
                                      : nullptr;
        if (!bundle->writeToFile(path)) {
            setTaskErrorCode(EngineError::FileSaveFailed)->setTaskErrorData(path);
            failSpan(span);
        } else if (span) {
            span->finish();
        }
        finish();
        return taskSucceeded();
    }
    finish();
    qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::saveAs", 5260) << "no current file";
    setTaskErrorCode(EngineError::FileSaveFailed)->setTaskErrorData(path);
    return false;
}

bool KivoEngine::saveRemoteFile(QString filename)
{
    if (!readRemote(KivoEngine::ReadOptions()))
        return false;
    const auto remote = remoteSystem();
    if (!remote) {
        setTaskErrorCode(EngineError::WriteFailedNotConnected);
        return false;
    }
    return saveAs(remote->handle(), filename);
}

bool KivoEngine::saveRemoteToFile(QString filename)
{
    const auto remote = remoteSystem();
    if (!remote) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::saveRemoteToFile", 5290) << "not connected";
        setTaskErrorCode(EngineError::WriteFailedNotConnected);
        return false;
    }
    const QString name = getUniqueFilename(filename, QStringLiteral("kci"));
    emit cliTaskMessage(name);
    return saveAs(remote->handle(), name);
}

bool KivoEngine::saveRemoteModuleInfoToFile(QString filename)
{
    if (!remoteSystem()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::saveRemoteModuleInfoToFile", 5300) << "not connected";
        setTaskErrorCode(EngineError::WriteFailedNotConnected);
        return false;
    }
    init_versionInfo();
    const auto remote = remoteSystem();
    if (!remote) {
        setTaskErrorCode(EngineError::WriteFailedNotConnected);
        return false;
    }
    const QString name = getUniqueFilename(filename, QStringLiteral("csv"));
    SaveFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        setTaskErrorString(QStringLiteral("Failed to open ") + name + QStringLiteral(" for write"));
        return false;
    }
    const bool guard = Kivo::csvFormulaGuardEnabled();
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << ModuleInfoHeading << '\n';
    const auto& container = remote->nodes();
    std::vector<std::shared_ptr<Kivo::Node>> nodes;
    {
        std::lock_guard<std::mutex> lock(container->mutex);
        nodes = container->items;
    }
    for (const auto& node : nodes) {
        if (!node)
            continue;
        QStringList fields{Kivo::csvFieldWhereNeeded(node->variantName(), guard), Kivo::csvFieldWhereNeeded(node->serialNumberText(), guard),
                           QStringLiteral("%1.%2").arg(node->hardwareVersionMajor()).arg(node->hardwareVersionMinor())};
        for (const QString& version : node->firmwareVersionTextsPlain())
            fields << Kivo::csvFieldWhereNeeded(version, guard);
        out << fields.join(QLatin1Char(',')) << '\n';
    }
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush()) {
        file.cancelWriting();
        setTaskErrorString(QStringLiteral("Failed to write ") + name);
        return false;
    }
    if (!file.commit()) {
        setTaskErrorString(QStringLiteral("Failed to write ") + name);
        return false;
    }
    emit cliTaskMessage(name);
    return true;
}
