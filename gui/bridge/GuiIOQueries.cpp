// The bridge's queries: answered at once on the GUI thread for QML bindings.
// Each holds shared pointers to the document and its parameter set while it
// reads, and reads them through their own guards (the set's recursive
// mutex, the node container's copy), as the engine thread may be changing
// them.
#include "gui/bridge/GuiIO.h"

#include "gui/platform/BtServiceStarter.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/logging/Logging.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "KivoCommon/system/SystemProxy.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QUrl>

#include <algorithm>

namespace {

// NAPI names behind the capability queries.
constexpr uint32_t StatsNapi = 5;
constexpr uint32_t MotionNapi = 9;
constexpr uint32_t GyroNapi = 10;
constexpr uint32_t LightingNapi = 13;
constexpr uint32_t HidNapi = 21;
constexpr uint32_t UtilityNapi = 24;
constexpr uint32_t SwitchControlNapi = 25;

// Base ids of single parameters. They become full ids through Kivo::PId(baseId, 1, false) where
// they are looked up.
constexpr uint32_t AlcEnableBaseId = 15;
constexpr uint32_t RulesBlobBaseId = 0x800008;
constexpr uint32_t ProfileTableBaseId = 0x80002A;

// The developer services (log decryption, string extraction) need the
// highest level of the user to reach HVR Engineering.
constexpr int DeveloperServicesLevel = Enums::AccessLevel_HVREngineering;

// The recent-files proxy's fixed filter per filter value.
QString filterText(Enums::RecentFilesFilter filter, bool* known)
{
    *known = true;
    // The text alone cannot tell the filter for all files from an unknown value, as both give an
    // empty string. That is why known is reported separately.
    switch (filter) {
    case Enums::RecentFilesFilter_All:
        return QString();
    case Enums::RecentFilesFilter_Favourites:
        return QStringLiteral("true");
    }
    *known = false;
    return QString();
}

// The well-formedness rules (by their code) and their text ids.
const char* functionsAndProfilesTextId(int code)
{
    // Covers codes 25 to 41; 24 or 42 gives nullptr, which the caller must test before
    // translating. Codes 36 and 37 share one text, and toValidationErrorStr puts in the part that
    // differs.
    switch (code) {
    case 25: return "FunctionsAndProfiles.ProgramContainsAnOccupantProfile";
    case 26: return "FunctionsAndProfiles.FirstProfileInConstrainedNavigationMustContainOneToThreeDriveFunctions";
    case 27: return "FunctionsAndProfiles.SecondProfileInConstrainedNavigationMustContainAtLeastOneSeatingFunction";
    case 28: return "FunctionsAndProfiles.FirstProfileInFlexibleNavigationMustContainOneToThreeDriveFunctionsIfAFyx6xxIsPresent";
    case 29: return "FunctionsAndProfiles.SecondProfileInFlexibleNavigationMustContainAtLeastOneSeatingFunctionIfAFyx6xxIsPresent";
    case 30: return "FunctionsAndProfiles.FirstAndSecondProfileInFlexibleNavigationMustBeEnabledIfAFyx6xxIsPresent";
    case 31: return "FunctionsAndProfiles.FirstAndSecondProfileInFlexibleNavigationMustUseFyx6xxInputIfFyx6xxIsPresent";
    case 32: return "FunctionsAndProfiles.OtherProfilesAndFunctionsInFlexibleNavigationMustNotUseFyx6xxInputIfFyx6xxIsPresent";
    case 33: return "FunctionsAndProfiles.OtherThanDriveOrSeatingFunctionStoreIntoTheAttendantProfile";
    case 34: return "FunctionsAndProfiles.ProgramContainsNoEmptyUserProfiles";
    case 35: return "FunctionsAndProfiles.ActiveProfilesMustHaveAtLeastOneActiveFunction";
    case 36:
    case 37: return "FunctionsAndProfiles.NonDriveQUFOrMultipleDriveQUFFunctions";
    case 38: return "FunctionsAndProfiles.AttendantProfileOnlyContainsAttendantRemotePrimaryInputs";
    case 39: return "FunctionsAndProfiles.OccupantProfileOnlyContainsOccupantRemotePrimaryInputs";
    case 40: return "FunctionsAndProfiles.MustBeAtLeastOneEnabledDriveFunction";
    case 41: return "FunctionsAndProfiles.MustHaveFyx8xxOrFyx9xxIfUtilityFunctionIsPresent";
    default: return nullptr;
    }
}

QString upperHex(const QByteArray& bytes)
{
    // Two digits per byte without separators: the bytes 0A and FF become "0AFF".
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Takes the set by reference, so the caller has to rule out a null set first, as
// getblobValuesAsHex does.
QString blobHex(const Kivo::ParameterSet& set, uint32_t baseId)
{
    // A program without that blob shows an empty value.
    const std::shared_ptr<Kivo::Parameter> parameter = set.findParameter(Kivo::PId(baseId, 1, false));
    return parameter ? upperHex(parameter->blobValue()) : QString();
}

QString localPathOf(const QString& name)
{
    const QUrl url(name);
    return url.isLocalFile() ? url.toLocalFile() : name;
}

} // namespace

// ---- documents

std::shared_ptr<Kivo::ParameterSet> GuiIO::parameterSetOf(size_t h) const
{
    // Null means either that no document has this handle or that the document has no set. Callers
    // make one test for both.
    const std::shared_ptr<Kivo::System> system = m_engine->getSystem(uint(h));
    return system ? system->parameterSet() : nullptr;
}

QList<int> GuiIO::getCurrentOpenHandles() const
{
    QList<int> handles;
    for (const std::shared_ptr<Kivo::System>& system : m_engine->documents()) {
        // Empty entries are skipped, so a position in the result need not match the position in
        // the engine's list.
        if (system)
            handles << int(system->handle());
    }
    return handles;
}

int GuiIO::remoteHandle() const
{
    // The local copy makes the empty test and the read of the front look at the same list. The
    // first place belongs to the connection's document; if it is missing or null, the result is 0.
    const auto documents = m_engine->documents();
    return !documents.empty() && documents.front() ? int(documents.front()->handle()) : 0;
}

bool GuiIO::isConnectionDocument(uint h) const
{
    const auto documents = m_engine->documents();
    // Compares with the document itself and not with remoteHandle(), which gives 0 when there is
    // no document and would then make handle 0 look like the connection.
    return !documents.empty() && documents.front() && documents.front()->handle() == h;
}

QObject* GuiIO::getSystemProxy(size_t h) const
{
    const std::shared_ptr<Kivo::System> system = m_engine->getSystem(uint(h));
    // Each call makes a new proxy and passes no parent. QML takes ownership of a parentless object
    // returned from an invokable method; a C++ caller would have to delete it.
    return system ? new Kivo::SystemProxy(system) : nullptr;
}

QString GuiIO::getDocumentVersionString(size_t h) const
{
    const auto set = parameterSetOf(h);
    // Without a set the text is a placeholder, not an empty string, so a binding still has
    // something to show.
    return set ? Kivo::Napis::highestMarketReleaseName(set->napiTable()) : QStringLiteral(" ?");
}

bool GuiIO::systemHasParameters(size_t h) const
{
    return parameterSetOf(h) != nullptr;
}

bool GuiIO::systemSupportsFeature(size_t h, uint8_t feature, uint8_t version) const
{
    const std::shared_ptr<Kivo::System> system = m_engine->getSystem(uint(h));
    if (!system)
        return false;
    const std::shared_ptr<Kivo::FeatureVersion> table = system->featureVersion();
    // -1: no usable table or no entry for the feature.
    const int32_t recorded = table ? table->featureVersion(feature) : -1;
    // A recorded version 3 satisfies requests for 2 and 3 but not for 4. With -1 even a request
    // for version 0 fails.
    return recorded >= 0 && recorded >= int32_t(version);
}

bool GuiIO::supportsNapiName(size_t h, uint32_t napiName) const
{
    const auto set = parameterSetOf(h);
    // The one place where the capability queries below meet the set; no set means not supported.
    // The cast does not check that the number is a known name.
    return set && set->supportsNAPI(KivoComms::Blobs::NapiName(napiName));
}

bool GuiIO::systemSupportsStats(size_t h) const { return supportsNapiName(h, StatsNapi); }
bool GuiIO::systemSupportsMotion(size_t h) const { return supportsNapiName(h, MotionNapi); }
bool GuiIO::systemSupportsGyro(size_t h) const { return supportsNapiName(h, GyroNapi); }
bool GuiIO::systemSupportsLighting(size_t h) const { return supportsNapiName(h, LightingNapi); }
bool GuiIO::systemSupportsHID(uint h) const { return supportsNapiName(h, HidNapi); }
bool GuiIO::systemSupportsUtility(uint h) const { return supportsNapiName(h, UtilityNapi); }
bool GuiIO::systemSupportsSwitchControl(uint h) const { return supportsNapiName(h, SwitchControlNapi); }

bool GuiIO::systemSupportsConstrainedNavigation(size_t h) const
{
    const auto set = parameterSetOf(h);
    if (!set)
        return false;
    // The table is fetched once, so both tests judge the same state even if the engine changes the
    // set in between. A table of no known market release is reported as unsupported, whatever its
    // navigation kind.
    const KivoComms::Blobs::NapiTableData table = set->napiTable();
    return Kivo::Napis::isKnownMarketReleaseTable(table) && Kivo::Napis::isConstrainedNavigationSystem(table);
}

bool GuiIO::systemSupportsFixedNavigation(size_t h) const
{
    const auto set = parameterSetOf(h);
    if (!set)
        return false;
    const KivoComms::Blobs::NapiTableData table = set->napiTable();
    // The same pair of tests as for constrained navigation, on one fetched table.
    return Kivo::Napis::isKnownMarketReleaseTable(table) && Kivo::Napis::isFixedNavigationSystem(table);
}

bool GuiIO::systemSupportsFlexibleNavigation(size_t h) const
{
    const auto set = parameterSetOf(h);
    if (!set)
        return false;
    const KivoComms::Blobs::NapiTableData table = set->napiTable();
    // systemSupportsProfileModification rests on this result, so a change here also decides
    // whether profiles can be modified.
    return Kivo::Napis::isKnownMarketReleaseTable(table) && Kivo::Napis::isFlexibleNavigationSystem(table);
}

bool GuiIO::systemSupportsProfileModification(uint h) const
{
    return systemSupportsFlexibleNavigation(h);
}

bool GuiIO::systemSupportsFunctionModification(uint h) const
{
    const auto set = parameterSetOf(h);
    if (!set)
        return false;
    const KivoComms::Blobs::NapiTableData table = set->napiTable();
    // There is no test for a known market release here. This can be true for a table for which the
    // flexible and constrained queries above both answer false.
    return Kivo::Napis::isFlexibleNavigationSystem(table) || Kivo::Napis::isConstrainedNavigationSystem(table);
}

bool GuiIO::isALCEnabled(size_t h) const
{
    const auto set = parameterSetOf(h);
    const std::shared_ptr<Kivo::Parameter> enable =
        set ? set->findParameter(Kivo::PId(AlcEnableBaseId, 1, false)) : nullptr;
    // A missing set or a missing parameter counts as disabled; any raw value other than 0 counts
    // as enabled.
    return enable && enable->wordValue().raw() != 0;
}

bool GuiIO::isFYX6xxModulePresent(uint h) const
{
    const auto set = parameterSetOf(h);
    return set && set->hasMetaProfile868257AtPrefix3();
}

bool GuiIO::migrateConfigurationAvailable(size_t h) const
{
    // Asks the engine directly and returns its answer, whereas the migration itself is enqueued as
    // a task.
    return m_engine->migrateConfigurationAvailable(h);
}

QVariant GuiIO::availableMigrationVersions(size_t h) const
{
    return m_engine->getAvailableMigrations(h);
}

QVariantList GuiIO::addableChannels(uint h) const
{
    QVariantList rows;
    const auto set = parameterSetOf(h);
    if (!set)
        return rows;
    // Read once before the loop, so all rows are judged by the same level even if it changes
    // meanwhile.
    const int level = int(AccessLevels::instance()->currentAccessLevel());
    for (const auto& reason : KivoQDX::instance().napiChannelReasons(set->napiTableBytes())) {
        // Kinds above the user's level are left out, not disabled.
        if (reason.accessLevel > level)
            continue;
        // A kind with no next prefix stays in the list with enabled set to false. So at level 2, a
        // kind of level 3 is absent, while one of level 1 without a prefix is shown but cannot be
        // chosen.
        const auto prefix = set->getNextChannelPrefix(CommonDefs::AddRemoveChannelType(reason.channelReasonId));
        rows << QVariantMap{{QStringLiteral("name"), qtTrId(reason.menuTextId)},
                            {QStringLiteral("value"), uint(reason.channelReasonId)},
                            {QStringLiteral("moduleKey"), 0u},
                            {QStringLiteral("enabled"), prefix.has_value()}};
    }
    return rows;
}

QObject* GuiIO::addableModules(uint h) const
{
    const auto set = parameterSetOf(h);
    // Below the OEM level there is no model at all. A caller has to handle nullptr, which also
    // stands for a missing set and for nothing to add; addableChannels returns an empty list
    // instead.
    if (!set || int(AccessLevels::instance()->currentAccessLevel()) < Enums::AccessLevel_OEM)
        return nullptr;
    // The set leaves out the fitted modules and those above the user's level.
    const auto modules = set->addableModules();
    if (modules.empty())
        return nullptr;
    // Created only once there is something to put in, so a returned model has at least one row. It
    // has no parent, so its ownership passes to the receiver, and the model in turn owns the rows
    // appended to it.
    auto* model = new QStandardItemModel;
    for (const auto& module : modules) {
        auto* row = new QStandardItem(module.name);
        row->setData(module.moduleDisplayNameId, Enums::ChannelTypeRole);
        row->setData(module.moduleKey, Enums::ModuleKeyRole);
        model->appendRow(row);
    }
    return model;
}

QVariantList GuiIO::shapeableJoysticks(uint h) const
{
    QVariantList rows;
    // Asked before the document is looked up: without this support the list is empty whatever
    // nodes are fitted.
    if (!m_engine->kskSupportsJoystickShaping())
        return rows;
    const std::shared_ptr<Kivo::System> system = m_engine->getSystem(h);
    if (!system)
        return rows;
    std::vector<std::shared_ptr<Kivo::Node>> nodes = system->shapeableJoystickNodes();
    // Sorts a local copy, so the document's own order is not touched. The sort is stable: nodes
    // with variants 2, 1, 2 come out as 1, 2, 2, with the two equal ones in their former order.
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) {
        return a->hardwareVariant() < b->hardwareVariant();
    });
    for (const auto& node : nodes)
        rows << QVariantMap{{QStringLiteral("node_id"), uint(node->nodeId())},
                            {QStringLiteral("name"), node->variantName()}};
    return rows;
}

QVariantList GuiIO::getblobValuesAsHex(uint h) const
{
    const auto set = parameterSetOf(h);
    if (!set)
        return {};
    // With a set there are always three rows in this order; a missing blob leaves its value empty
    // but keeps its row. Only a missing set gives an empty list.
    return {QVariantMap{{QStringLiteral("name"), QStringLiteral("NAPI table:")},
                        {QStringLiteral("value"), upperHex(set->napiTableBytes())}},
            QVariantMap{{QStringLiteral("name"), QStringLiteral("Rules Blob:")},
                        {QStringLiteral("value"), blobHex(*set, RulesBlobBaseId)}},
            QVariantMap{{QStringLiteral("name"), QStringLiteral("Profile table:")},
                        {QStringLiteral("value"), blobHex(*set, ProfileTableBaseId)}}};
}

bool GuiIO::extractStrings(size_t h, QString filename)
{
    // Tests the highest level and not the current one, which the menus for channels and modules go
    // by.
    if (int(AccessLevels::instance()->highestAccessLevel()) < DeveloperServicesLevel) {
        qCWarning(logMain()).noquote() << kivoTag("GuiIO::extractStrings", 1183) << "refused below the developer level";
        return false;
    }
    // Runs within this call and not through the queue, so the caller waits for it and gets the
    // result. False can mean a refusal above or a failure in the engine; only the refusal is
    // logged here.
    return m_engine->extractStrings(h, localPathOf(filename));
}

// ---- connected chair and firmware

bool GuiIO::isLiveDiagnosticsAvailable() const
{
    return m_engine->doesAnyNodeSupportLiveDiagnostics();
}

bool GuiIO::missingFirmware() const
{
    return m_engine->firmwareMissing();
}

bool GuiIO::moreUpgradesAvailable() const
{
    return m_engine->firmwareUpgradesAvailable();
}

void GuiIO::updateFirmwareUpgradeStatus()
{
    m_engine->updateFirmwareUpgradesAvailable();
}

// ---- texts and local services

QString GuiIO::getNameOfMetaProfile(int metaprofileID) const
{
    // A negative number wraps in the cast: -1 is looked up as 4294967295.
    return KivoQDX::instance().metaProfileName(uint32_t(metaprofileID));
}

QString GuiIO::toValidationErrorStr(QVariant value) const
{
    // Expects a list of kind and code, in that order. A value that is no list converts to an empty
    // one and gives no text; entries after the second are ignored.
    const QVariantList status = value.toList();
    if (status.size() < 2)
        return QString();
    const int kind = status.at(0).toInt();
    const int code = status.at(1).toInt();
    switch (kind) {
    case Enums::ValidationStatus_FunctionsAndProfiles: {
        // A code outside the rules' range has no text of its own; it is not
        // a control-I/O code either.
        const char* id = functionsAndProfilesTextId(code);
        if (!id)
            return QString();
        const QString text = qtTrId(id);
        // These two codes share a text with a place marker. Code 36 fills it with the label ending
        // in 12 and code 37 with the one ending in 13, so both the text and the label are
        // translated.
        if (code == 36 || code == 37) {
            const QString input = KivoQDX::instance().translate(
                code == 36 ? QStringLiteral("kpcd.enum.label.973666.12") : QStringLiteral("kpcd.enum.label.973666.13"));
            // A field width of 0 means no padding, so the fill character has no effect.
            return text.arg(input, 0, QLatin1Char(' '));
        }
        return text;
    }
    case Enums::ValidationStatus_ControlIO:
        // Codes 1 to 3 share one text; 0 or 4 gives an empty string.
        return code >= 1 && code <= 3 ? qtTrId("validation.ControlIO.too_many_rules") : QString();
    default:
        return QString();
    }
}

bool GuiIO::decryptLogs(QString filename) const
{
    if (int(AccessLevels::instance()->highestAccessLevel()) < DeveloperServicesLevel) {
        qCWarning(logMain()).noquote() << kivoTag("GuiIO::decryptLogs", 1221) << "refused below the developer level";
        return false;
    }
    const QString path = localPathOf(filename);
    // The suffix test is on the text as given and case-sensitive.
    const int result = filename.endsWith(QLatin1String("kvo")) ? Kivo::Logging::decryptLogs(path, true)
                                                               : Kivo::Logging::decryptLog(path);
    // Only -1 counts as failure, so a result of 0 is a success too.
    return result != -1;
}

void GuiIO::setBluetoothServiceStart(std::function<bool(bool)> start)
{
    // Has to be set before the first startBluetoothService, which passes it to the starter it
    // creates and does not pass it again later.
    m_startService = std::move(start);
}

void GuiIO::startBluetoothService()
{
    // The starter is made on first use and kept as a child of the bridge. Connecting only here
    // keeps a later start from reporting its end twice.
    if (!m_serviceStarter) {
        m_serviceStarter = new BtServiceStarter(m_startService, this);
        QObject::connect(m_serviceStarter, &BtServiceStarter::finished, this, &GuiIO::serviceStartFinished);
    }
    // One start at a time: the running one ends the busy indicator.
    if (m_serviceStarter->isStarting())
        return;
    // The busy indicator straight to QML: the progress slots keep the
    // engine thread's multi-step state, which this thread must not touch.
    emit setupPB_qml(TaskType_Manual, qtTrId("gui.status.starting_bthserv"), Spinner);
    emit updatePB_qml(-1, -2, QString());
    // Started last, so the indicator is already up when finished arrives and serviceStartFinished
    // takes it down.
    m_serviceStarter->start(true);
}

void GuiIO::serviceStartFinished(bool running)
{
    // The change signal goes out only for a real change, and the member is set before it, so a
    // binding that reads the state again gets the new value.
    if (running != m_isBluetoothServiceRunning) {
        m_isBluetoothServiceRunning = running;
        emit isBluetoothServiceRunningChanged(running);
    }
    // Sent for a failed start too: it ends the busy indicator, while the running state tells how
    // the start went.
    emit success(true);
}

// ---- recent-files filter

Enums::RecentFilesFilter GuiIO::selectedFilesFilter() const
{
    if (!m_recentFilesProxy)
        return Enums::RecentFilesFilter_All;
    // setFilterFixedString keeps the text as a fixed-string QRegExp pattern.
    const QString pattern = m_recentFilesProxy->filterRegExp().pattern();
    // The choice is not stored anywhere else; it is found by comparing the proxy's pattern with
    // the text of each filter. The pattern "true" gives the favourites, and a pattern that matches
    // neither falls back to all files.
    for (const Enums::RecentFilesFilter filter : {Enums::RecentFilesFilter_All, Enums::RecentFilesFilter_Favourites}) {
        bool known = false;
        if (filterText(filter, &known) == pattern)
            return filter;
    }
    return Enums::RecentFilesFilter_All;
}

void GuiIO::setSelectedFilesFilter(Enums::RecentFilesFilter filter)
{
    bool known = false;
    const QString text = filterText(filter, &known);
    // An unknown value or a missing proxy changes nothing and sends no signal.
    if (!known || !m_recentFilesProxy)
        return;
    m_recentFilesProxy->setFilterFixedString(text);
    m_recentFilesProxy->sort(0, Qt::DescendingOrder);
    // Sent after the pattern is in place, because selectedFilesFilter reads the choice back from
    // the proxy. It is also sent when the same filter is chosen again.
    emit selectedFilesFilterChanged(filter);
}
