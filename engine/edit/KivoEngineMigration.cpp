// Converting a document's program to a later market release: the question,
// the conversion of a copy of its set, installed only when it went through,
// then the write to the connected chair or the rebuild of the file document.
#include "engine/core/EngineException.h"
#include "engine/core/KivoEngine.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/migration/MigrationRun.h"
#include "KivoCommon/system/System.h"

bool KivoEngine::migrateConfiguration(size_t handle, QString mrVersion)
{
    return migrateConfiguration(handle, mrVersion, MigrationType::GUI);
}

bool KivoEngine::migrateConfiguration(size_t handle, QString mrVersion, KivoEngine::MigrationType migrationType)
{
    // Any caller of the queue can name CLI: it counts only for the command
    // line, and even there the Dealer condition stays below the Developer level.
    const bool cli = migrationType == MigrationType::CLI && cliMode();
    const bool force = cli && int(AccessLevels::instance()->currentAccessLevel()) >= MigrationCheckExemptLevel;
    const Migration* migration = getMigration(handle, mrVersion, force);
    emit cliTaskMessage(migration != nullptr);
    if (!migration)
        return false;

    if (!cli) {
        const int answer = askQuestion(qtTrId("gui.dialog.configuration.convert.title"),
                                       migration->confirmationMessage(),
                                       {qtTrId("gui.button.convert"), qtTrId("gui.button.cancel")}, 1,
                                       CommonDefs::DialogType_Query);
        if (answer == 1)
            return false;
    }

    const std::shared_ptr<Kivo::System> system = getSystem(uint(handle));
    const bool remote = system && system == remoteSystem();
    if (remote) {
        try {
            climbWriteLadder();
        } catch (const EngineException& failure) {
            failure.saveTo(this);
            finishProgress();
            return false;
        }
    }

    // The ladder may have replaced what the handle finds.
    const std::shared_ptr<Kivo::System> target = getSystem(uint(handle));
    if (!target || !target->parameterSet()) {
        setTaskErrorCode(EngineError::GenericOperationError);
        return false;
    }
    // A copy is converted and installed only when the conversion went
    // through: a failure leaves the document as it was.
    std::shared_ptr<Kivo::ParameterSet> migrated;
    try {
        migrated = Kivo::migrateSystemSet(*target, *migration);
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    } catch (const std::exception& failure) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::migrateConfiguration", 6110)
                                         << "the migration to" << migration->targetVersion()
                                         << "failed:" << failure.what();
        setTaskErrorCode(EngineError::GenericOperationError);
        return false;
    }
    if (!migrated) {
        setTaskErrorCode(EngineError::GenericOperationError);
        return false;
    }
    emit migrationStatusChanged();
    emit documentRead(target->handle());

    if (remote)
        return write(handle, KivoEngine::WriteOptions());
    if (!cli)
        ENQUEUE_IN_ENGINE(this, "KivoEngine::migrateConfiguration", 6120,
                          (QueueOptions{QueuePriority::REFRESH, QueueNotify::NOTIFY, QueueFlags::UNIQUE}),
                          reloadDocument, static_cast<unsigned int>(handle));
    return taskSucceeded();
}

bool KivoEngine::migrateConfigurationAvailable(size_t handle)
{
    return getMigration(handle, QString(), false) != nullptr;
}
