#include "KivoCommon/system/ConfigSummaryModel.h"

#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"

#include <algorithm>

namespace Kivo {

namespace {

constexpr uint8_t templateProfileId = 254;

struct ChannelKind
{
    uint32_t napiName;
    const char* counted;
    const char* supported;
};

constexpr const char* purposeTexts[] = {
    "KivoCommon.profileName.drive",   "KivoCommon.profileName.seating",       "KivoCommon.profileName.mousemover",
    "KivoCommon.profileName.utility", "KivoCommon.profileName.switchcontrol",
};

constexpr ChannelKind channelKinds[] = {
    {9, "KivoCommon.motionName.motion", "KivoCommon.motionName.motion_supported"},
    {29, "KivoCommon.positionName.position", "KivoCommon.positionName.position_supported"},
    {31, "KivoCommon.chairAngleName.angle_source", "KivoCommon.chairAngleName.angle_source_supported"},
    {27, "KivoCommon.triggerAngleName.trigger_angle", "KivoCommon.triggerAngleName.trigger_angle_supported"},
};

uint64_t functionCount(const UserProfileTable& table, uint8_t purpose)
{
    uint64_t count = 0;
    for (const UserProfileTable::Profile& profile : table.profiles()) {
        if (profile.id == templateProfileId)
            continue;
        count += uint64_t(std::count_if(profile.functions.begin(), profile.functions.end(),
                                        [purpose](const UserProfileTable::Function& f) { return f.purpose == purpose; }));
    }
    return count;
}

const Store::Napi* firstNapi(const Store::MetaDataStore& store, uint32_t name)
{
    for (const std::shared_ptr<Store::Napi>& napi : store.napis) {
        if (napi && uint32_t(napi->napi.name) == name)
            return napi.get();
    }
    return nullptr;
}

} // namespace

ConfigSummaryModel::ConfigSummaryModel(const std::shared_ptr<System>& system, QObject* parent)
    : QAbstractListModel(parent)
    , m_system(system)
{
    m_roleNames = QAbstractListModel::roleNames();
    m_roleNames.insert(NameRole, "name");
    m_roleNames.insert(NamesRole, "names");
    m_roleNames.insert(CountRole, "count");
    if (system)
        connect(system.get(), &System::parameterSetChanged, this, &ConfigSummaryModel::build);
    build();
}

int ConfigSummaryModel::rowCount(const QModelIndex&) const
{
    return m_rowCount.load();
}

QVariant ConfigSummaryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role <= Qt::UserRole)
        return QVariant();
    std::lock_guard<std::mutex> locker(m_mutex);
    if (index.row() < 0 || std::size_t(index.row()) >= m_rows.size())
        return QVariant();
    const SummaryRow& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case NameRole:
        return row.name;
    case NamesRole:
        return row.names;
    case CountRole:
        return QVariant::fromValue<quint64>(row.count);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ConfigSummaryModel::roleNames() const
{
    return m_roleNames;
}

void ConfigSummaryModel::build()
{
    beginResetModel();
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_rows.clear();
        // A system gone before a queued rebuild ran leaves the rows empty.
        if (const std::shared_ptr<System> system = m_system.lock())
            m_rows = summaryOf(*system);
        m_rowCount.store(int32_t(m_rows.size()));
    }
    endResetModel();
}

std::vector<ConfigSummaryModel::SummaryRow> ConfigSummaryModel::summaryOf(const System& system) const
{
    std::vector<SummaryRow> rows;
    const std::shared_ptr<ParameterSet> set = system.parameterSet();
    if (!set)
        return rows;
    std::lock_guard<std::recursive_mutex> setLocker(set->mutex());
    const UserProfileTable& table = set->userNavManager().userProfileTable();
    for (uint8_t purpose = 0; purpose < 5; ++purpose) {
        const uint64_t count = functionCount(table, purpose);
        if (count > 0)
            rows.push_back({qtTrId(purposeTexts[purpose]), QString(), count});
        if (purpose == 0 && rows.empty()) {
            // A chair of hardware variant 1 or 2 drives without a drive function.
            const std::shared_ptr<Node> main = system.mainNode();
            if (main && main->isHardwareVariant1Or2())
                rows.push_back({qtTrId(purposeTexts[0]), QString(), 1});
        }
    }
    const Store::MetaDataStore& store = set->store();
    for (const ChannelKind& kind : channelKinds) {
        const Store::Napi* napi = firstNapi(store, kind.napiName);
        if (!napi)
            continue;
        const auto profiled = std::find_if(napi->metaParameters.begin(), napi->metaParameters.end(),
                                           [](const std::shared_ptr<Store::MetaParameter>& meta) {
                                               return meta && meta->definition().profiled;
                                           });
        if (profiled == napi->metaParameters.end())
            continue;
        const InstanceList& instances = (*profiled)->instances;
        const auto channels = uint64_t(std::count_if(instances.begin(), instances.end(),
                                                     [](const std::weak_ptr<Parameter>& p) { return !p.expired(); }));
        rows.push_back(channels > 0 ? SummaryRow{qtTrId(kind.counted), QString(), channels}
                                    : SummaryRow{qtTrId(kind.supported), QString(), 0});
    }
    if (firstNapi(store, 10))
        rows.push_back({qtTrId("KivoCommon.supported.gyro"), QString(), 0});
    if (firstNapi(store, 13))
        rows.push_back({qtTrId("KivoCommon.supported.lighting"), QString(), 0});
    std::stable_partition(rows.begin(), rows.end(), [](const SummaryRow& row) { return row.count != 0; });
    return rows;
}

} // namespace Kivo
