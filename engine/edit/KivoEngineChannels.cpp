// The edits a view asks of a document while the user works on it: adding
// and deleting a channel, the page context of a name, and which market
// releases the document may migrate to.
#include "engine/core/EngineException.h"
#include "engine/core/KivoEngine.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/MetaProfileTables.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/MigrationAvailability.h"
#include "KivoCommon/migration/MigrationRegistry.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"

#include <cstdio>

namespace {

// The set's state flag of a set holding invalid parameters.
constexpr uint32_t InvalidState = 2;
constexpr int Dealer = 16;
constexpr int Oem = 32;

int currentLevel()
{
    return int(AccessLevels::instance()->currentAccessLevel());
}

// The channel type a deletion from a section of the tree concerns.
int channelTypeOfSection(int section)
{
    switch (section) {
    case CommonDefs::TreeNodeDisplayType_Motion: return CommonDefs::Motion;
    case CommonDefs::TreeNodeDisplayType_TriggerAngle: return CommonDefs::TriggerAngle;
    case CommonDefs::TreeNodeDisplayType_Position: return CommonDefs::Position;
    case CommonDefs::TreeNodeDisplayType_ChairAngle: return CommonDefs::ChairAngle;
    default: return 0;
    }
}

// The set refuses to delete a module whose channels keep a user function's
// settings; the user learns which function to delete first.
void noticeFunctionsOnModule(KivoEngine& engine, const Kivo::ParameterSet& set, int displayNameId, int moduleKey)
{
    const QStringList functions = set.functionsWithSettingsOnModule(displayNameId, moduleKey);
    if (functions.isEmpty())
        return;
    QStringList quoted;
    for (const QString& name : functions)
        quoted << QStringLiteral("\u201C%1\u201D").arg(name);
    const QString why = qtTrId("gui.error.module_keeps_function_settings").arg(quoted.join(QStringLiteral(", ")));
    // Without a window there is no notice: the refusal is the task's failure, with its reason.
    if (engine.cliMode()) {
        engine.setTaskErrorCode(EngineError::GenericOperationError)->setTaskErrorString(why);
        return;
    }
    engine.showNotification(CommonDefs::DialogType_Info, qtTrId("gui.error.module_keeps_function_settings.title"), why);
}

} // namespace

int KivoEngine::channelAccessLevel(uint channelType)
{
    if (channelType >= uint(CommonDefs::LAST_CHANNEL_FIRST_MODULE))
        return Oem;
    switch (channelType) {
    case CommonDefs::Position: return Dealer;
    case CommonDefs::Motion:
    case CommonDefs::TriggerAngle:
    case CommonDefs::ChairAngle: return Oem;
    default: return 0;
    }
}

void KivoEngine::addChannel(uint handle, uint channelType, uint moduleKey, bool updateSelectedUID)
{
    startGenericProgress();
    unsigned uid = 0;
    if (const std::shared_ptr<Kivo::ParameterSet> set = parameterSet(handle)) {
        try {
            requireAccessLevel(std::max(channelAccessLevel(channelType), Dealer));
            uid = set->addChannel(int(channelType), int(moduleKey));
            if (isConfigOverSized(set))
                showNotification(CommonDefs::DialogType_Info, qtTrId("gui.error.config_too_big.title"),
                                 qtTrId("gui.error.config_too_big"));
        } catch (const EngineException& refusal) {
            refusal.saveTo(this);
        }
    }
    setTaskResult(uid);
    if (updateSelectedUID)
        emit channelAdded(uid);
}

void KivoEngine::deleteChannel(uint handle, int section, uint UID, uint sortOrderID, bool updateSelectedUID)
{
    startGenericProgress();
    const std::shared_ptr<Kivo::ParameterSet> set = parameterSet(handle);
    if (!set)
        return;
    // What the section and sort order name: a channel type and, for a
    // module, its key; nothing to delete leaves no notice and no signal.
    int type = channelTypeOfSection(section);
    std::optional<int> moduleKey;
    if (section == CommonDefs::TreeNodeDisplayType_Module) {
        for (const KivoQdxModules::AddableModule& module : KivoQDX::instance().modulesForNapis(set->napiTableBytes())) {
            if (module.sortOrder == int32_t(sortOrderID)) {
                type = int(module.moduleDisplayNameId);
                if (type >= CommonDefs::LAST_CHANNEL_FIRST_MODULE)
                    moduleKey = module.moduleKey;
                break;
            }
        }
    }
    if (type == 0)
        return;
    unsigned uid = 0;
    try {
        // A module section needs the module level even where its entry names a plain channel type.
        const int needed = section == CommonDefs::TreeNodeDisplayType_Module ? Oem : channelAccessLevel(uint(type));
        requireAccessLevel(std::max(needed, Dealer));
        if (moduleKey)
            noticeFunctionsOnModule(*this, *set, type, *moduleKey);
        uid = moduleKey ? set->deleteModuleChannel(type, *moduleKey, UID) : set->deleteChannel(type, UID);
        if (isConfigOverSized(set))
            showNotification(CommonDefs::DialogType_Info, qtTrId("gui.error.config_too_big.title"),
                             qtTrId("gui.error.config_too_big"));
    } catch (const EngineException& refusal) {
        refusal.saveTo(this);
    }
    setTaskResult(uid);
    if (updateSelectedUID)
        emit channelDeleted(uid);
}

CommonDefs::MetaProfileId KivoEngine::getContextAsMetaProfileId(const QString& contextString)
{
    if (contextString.isNull())
        return CommonDefs::MetaProfileId_All;
    const auto& byName = metaProfileIdsByName();
    const auto found = byName.find(contextString);
    if (found != byName.end())
        return found->second;
    reportToConsole(contextString + QStringLiteral(" is not a known context, leaving context as empty.\n"));
    return CommonDefs::MetaProfileId_All;
}

QStringList KivoEngine::getAvailableMigrations(size_t handle)
{
    if (currentLevel() < MigrationAccessLevel)
        return {};
    const std::shared_ptr<Kivo::System> system = getSystem(uint(handle));
    const std::shared_ptr<Kivo::ParameterSet> set = system ? system->parameterSet() : nullptr;
    if (!set || (set->state() & InvalidState) != 0)
        return {};
    return availableMigrations(*system, QString(), migrations());
}

const Migration* KivoEngine::getMigration(size_t handle, const QString& version, bool force) const
{
    if (currentLevel() < MigrationAccessLevel && !force)
        return nullptr;
    const std::shared_ptr<Kivo::System> system = getSystem(uint(handle));
    const std::shared_ptr<Kivo::ParameterSet> set = system ? system->parameterSet() : nullptr;
    if (!set || (set->state() & InvalidState) != 0)
        return nullptr;
    return findMigrationForSystem(*system, version, !version.isEmpty(), migrations());
}

const std::vector<const Migration*>& KivoEngine::migrations() const
{
    return m_migrations.empty() ? migrationRegistry() : m_migrations;
}

void KivoEngine::reportToConsole(const QString& text, bool alsoLog)
{
    if (m_consoleSink) {
        m_consoleSink(text);
    } else {
        const QByteArray bytes = text.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    if (alsoLog)
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::reportToConsole", 7012) << text.trimmed();
}
