#include "gui/summary/SystemSummaryListModel.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/Container.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"

namespace {

// The access key's module type.
constexpr int kAccessKeyModuleType = 2;
constexpr int kAccessKeyVariantGroup = 200;

// Chairs report the access key's module type as 2; some report its variant
// there instead, whose group is the access key's alone.
bool isAccessKey(const Kivo::Node& node)
{
    return node.moduleType() == kAccessKeyModuleType || node.isHardwareVariantInGroup(kAccessKeyVariantGroup);
}

std::shared_ptr<Kivo::Node> asNode(const std::shared_ptr<QObject>& object)
{
    return std::dynamic_pointer_cast<Kivo::Node>(object);
}

} // namespace

SystemSummaryListModel::SystemSummaryListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    ContainerBase::registerMetaTypes();
    qRegisterMetaType<std::shared_ptr<Kivo::Node>>();
}

int SystemSummaryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SystemSummaryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const Row& row = m_rows[size_t(index.row())];
    switch (role) {
    case familyNameRole:
        return row.familyName;
    case hwVariantNameRole:
        return row.hwVariantName;
    case serialNumberRole:
        return row.serialNumber;
    case hardwareRole:
        return row.hardware;
    case firmwareVersionsRole:
        return row.firmwareVersions;
    case firmwareVersionsWithUpgradesRole:
        return row.firmwareVersionsWithUpgrades;
    case hasUpgradeAvailableRole:
        return row.hasUpgradeAvailable;
    case functionKeyDetailsRole:
        return row.functionKeyDetails;
    case angleSensorLocationRole:
        return row.angleSensorLocation;
    case sectionTitleRole:
        return row.inToolsSection ? qtTrId("gui.systemSummary.tools") : qtTrId("gui.systemSummary.chair");
    case nodeIdRole:
        return row.nodeId;
    case missingFirmwareRole:
        return row.missingFirmware;
    case visibleRole:
        return row.visible;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> SystemSummaryListModel::roleNames() const
{
    return {{familyNameRole, "familyNameRole"},
            {hwVariantNameRole, "hwVariantNameRole"},
            {serialNumberRole, "serialNumberRole"},
            {hardwareRole, "hardwareRole"},
            {firmwareVersionsRole, "firmwareVersionsRole"},
            {firmwareVersionsWithUpgradesRole, "firmwareVersionsWithUpgradesRole"},
            {hasUpgradeAvailableRole, "hasUpgradeAvailableRole"},
            {functionKeyDetailsRole, "functionKeyDetailsRole"},
            {angleSensorLocationRole, "angleSensorLocationRole"},
            {sectionTitleRole, "sectionTitleRole"},
            {nodeIdRole, "nodeIdRole"},
            {missingFirmwareRole, "missingFirmwareRole"},
            {visibleRole, "visibleRole"}};
}

QString SystemSummaryListModel::getKskSerialNumberToUpgrade() const
{
    return m_kskSerialsToUpgrade.isEmpty() ? QString() : m_kskSerialsToUpgrade.front();
}

void SystemSummaryListModel::follow(const std::shared_ptr<Kivo::System>& system)
{
    if (!system || !system->nodes())
        return;
    Container<Kivo::Node>& container = *system->nodes();
    clearRows();
    for (const QMetaObject::Connection& connection : m_containerConnections)
        disconnect(connection);
    m_containerConnections.clear();

    // Connected and copied under the mutex: a node added meanwhile is either
    // in the copy or reaches a slot, never both or neither.
    std::lock_guard<std::mutex> lock(container.mutex);
    for (const std::shared_ptr<Kivo::Node>& node : container.items) {
        if (node && node->isHardwareVariantInGroup(kAccessKeyVariantGroup)) {
            checkAccessKey(*node);
            break;
        }
    }
    for (const std::shared_ptr<Kivo::Node>& node : container.items)
        addNode(node);
    m_containerConnections = {
        connect(&container, &ContainerBase::added, this, &SystemSummaryListModel::nodeHasBeenAdded),
        connect(&container, &ContainerBase::removed, this, &SystemSummaryListModel::nodeHasBeenRemoved),
        connect(&container, &ContainerBase::inserted, this, &SystemSummaryListModel::nodeHasBeenInserted),
        connect(&container, &QObject::destroyed, this, &SystemSummaryListModel::containerForNodesWasDestroyed)};
}

void SystemSummaryListModel::nodeHasBeenAdded(std::shared_ptr<QObject> node)
{
    addNode(node);
}

void SystemSummaryListModel::nodeHasBeenInserted(std::shared_ptr<QObject> node, size_t)
{
    addNode(node);
}

void SystemSummaryListModel::nodeHasBeenRemoved(std::shared_ptr<QObject> object)
{
    const std::shared_ptr<Kivo::Node> node = asNode(object);
    if (!node)
        return;
    const QString serial = node->serialNumberText();
    const int module = rowOfSerial(serial);
    if (module >= 0)
        removeRowAt(module);
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (m_rows[size_t(row)].kind != Kind::Module && m_rows[size_t(row)].ownerSerial == serial)
            removeRowAt(row);
    }
}

void SystemSummaryListModel::containerForNodesWasDestroyed(QObject*)
{
    m_containerConnections.clear();
    clearRows();
}

void SystemSummaryListModel::nodeAngleSensorsHasChanged(std::shared_ptr<Kivo::Node> node)
{
    if (!node)
        return;
    const QString serial = node->serialNumberText();
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (m_rows[size_t(row)].kind == Kind::AngleSensor && m_rows[size_t(row)].ownerSerial == serial)
            removeRowAt(row);
    }
    addAngleSensorRows(*node);
}

void SystemSummaryListModel::nodeFirmwareVersionsHasChanged(std::shared_ptr<Kivo::Node> node)
{
    if (!node)
        return;
    const int at = rowOfSerial(node->serialNumberText());
    if (at < 0)
        return;
    Row& row = m_rows[size_t(at)];
    row.firmwareVersions = node->firmwareVersionTextsPlain();
    row.firmwareVersionsWithUpgrades = node->firmwareVersionTextsWithUpgrades();
    row.hasUpgradeAvailable = node->isUpgradeAvailable();
    row.visible = isVisible(row.serialNumber);
    checkAccessKey(*node);
    const QModelIndex changed = index(at);
    emit dataChanged(changed, changed,
                     {firmwareVersionsRole, firmwareVersionsWithUpgradesRole, hasUpgradeAvailableRole, visibleRole});
}

void SystemSummaryListModel::nodeMissingFirmwareStatusHasChanged(std::shared_ptr<Kivo::Node> node)
{
    if (!node)
        return;
    const int at = rowOfSerial(node->serialNumberText());
    if (at < 0)
        return;
    Row& row = m_rows[size_t(at)];
    row.missingFirmware = node->isFirmwareMissing();
    row.visible = isVisible(row.serialNumber);
    checkAccessKey(*node);
    const QModelIndex changed = index(at);
    emit dataChanged(changed, changed, {missingFirmwareRole, visibleRole});
}

void SystemSummaryListModel::addNode(const std::shared_ptr<QObject>& object)
{
    const std::shared_ptr<Kivo::Node> node = asNode(object);
    if (!node || rowOfSerial(node->serialNumberText()) >= 0)
        return;
    // Queued even from this thread: a node emits under its own lock, which
    // the slots' reads take again.
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(node.get(), &Kivo::Node::missingFirmwareStatusChanged, this,
            &SystemSummaryListModel::nodeMissingFirmwareStatusHasChanged, queued);
    connect(node.get(), &Kivo::Node::firmwareVersionsChanged, this,
            &SystemSummaryListModel::nodeFirmwareVersionsHasChanged, queued);

    Row module = moduleRow(*node);
    module.visible = isVisible(module.serialNumber);
    int at = int(m_rows.size());
    if (!module.inToolsSection) {
        at = 0;
        while (at < int(m_rows.size()) && m_rows[size_t(at)].kind == Kind::Module && !m_rows[size_t(at)].inToolsSection
               && m_rows[size_t(at)].hardwareVariant <= module.hardwareVariant)
            ++at;
    }
    insertRow(at, std::move(module));

    const std::shared_ptr<Kivo::System> system = node->system();
    const std::shared_ptr<Kivo::ParameterSet> set = system ? system->parameterSet() : nullptr;
    const QVariantMap functionKey = node->functionKeysInfo(set.get());
    if (!functionKey.isEmpty()) {
        Row row;
        row.kind = Kind::FunctionKey;
        row.familyName = functionKey.value(QStringLiteral("familyName")).toString();
        row.hwVariantName = functionKey.value(QStringLiteral("hwVariantName")).toString();
        row.functionKeyDetails = functionKey.value(QStringLiteral("details")).toStringList();
        row.ownerSerial = node->serialNumberText();
        row.visible = isVisible(row.serialNumber);
        int end = int(m_rows.size());
        if (end > 0 && m_rows.back().inToolsSection)
            end -= 1;
        insertRow(end, std::move(row));
    }

    connect(node.get(), &Kivo::Node::angleSensorsChanged, this, &SystemSummaryListModel::nodeAngleSensorsHasChanged,
            queued);
    addAngleSensorRows(*node);
}

void SystemSummaryListModel::addAngleSensorRows(const Kivo::Node& node)
{
    for (const QVariant& entry : node.angleSensorsInfo()) {
        const QVariantMap sensor = entry.toMap();
        Row row;
        row.kind = Kind::AngleSensor;
        row.familyName = sensor.value(QStringLiteral("familyName")).toString();
        row.hwVariantName = sensor.value(QStringLiteral("hwVariantName")).toString();
        row.serialNumber = sensor.value(QStringLiteral("serialNumber")).toString();
        row.hardware = hardwareText(sensor.value(QStringLiteral("hardwareMajorVersion")).toString(),
                                    sensor.value(QStringLiteral("hardwareMinorVersion")).toString());
        row.firmwareVersions = QStringList{qtTrId("KivoCommon.firmware_update.firmware.label")
                                           + sensor.value(QStringLiteral("firmwareVersion")).toString()};
        row.angleSensorLocation = sensor.value(QStringLiteral("angleSensorLocation")).toString();
        row.portPrefix = sensor.value(QStringLiteral("portPrefix")).toInt();
        row.ownerSerial = node.serialNumberText();
        row.visible = isVisible(row.serialNumber);
        int at = endOfModules();
        while (at < int(m_rows.size()) && m_rows[size_t(at)].kind == Kind::AngleSensor
               && m_rows[size_t(at)].portPrefix <= row.portPrefix)
            ++at;
        insertRow(at, std::move(row));
    }
}

void SystemSummaryListModel::checkAccessKey(const Kivo::Node& node)
{
    if (!isAccessKey(node))
        return;
    const bool mustUpgrade = node.isFirmwareMissing() || node.isUpgradeAvailable();
    if (mustUpgrade != m_onlyUpdateKSK) {
        m_onlyUpdateKSK = mustUpgrade;
        emit onlyUpdateKSKChanged(m_onlyUpdateKSK);
    }
    const QStringList before = m_kskSerialsToUpgrade;
    m_kskSerialsToUpgrade.clear();
    if (mustUpgrade)
        m_kskSerialsToUpgrade << node.serialNumberText();
    if (m_kskSerialsToUpgrade != before)
        refreshVisibility();
}

void SystemSummaryListModel::refreshVisibility()
{
    // Every row, not only the one refreshed: the access key alone shows
    // while it must be upgraded first, and everything again afterwards.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        const bool visible = isVisible(row.serialNumber);
        if (visible == row.visible)
            continue;
        row.visible = visible;
        const QModelIndex changed = index(int(i));
        emit dataChanged(changed, changed, {visibleRole});
    }
}

bool SystemSummaryListModel::isVisible(const QString& serial) const
{
    return m_kskSerialsToUpgrade.isEmpty() || m_kskSerialsToUpgrade.contains(serial);
}

int SystemSummaryListModel::rowOfSerial(const QString& serial) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].kind == Kind::Module && m_rows[i].serialNumber == serial)
            return int(i);
    }
    return -1;
}

int SystemSummaryListModel::endOfModules() const
{
    int at = 0;
    while (at < int(m_rows.size()) && m_rows[size_t(at)].kind == Kind::Module && !m_rows[size_t(at)].inToolsSection)
        ++at;
    return at;
}

void SystemSummaryListModel::insertRow(int at, Row row)
{
    beginInsertRows(QModelIndex(), at, at);
    m_rows.insert(m_rows.begin() + at, std::move(row));
    endInsertRows();
}

void SystemSummaryListModel::removeRowAt(int at)
{
    beginRemoveRows(QModelIndex(), at, at);
    m_rows.erase(m_rows.begin() + at);
    endRemoveRows();
}

void SystemSummaryListModel::clearRows()
{
    if (m_rows.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
}

SystemSummaryListModel::Row SystemSummaryListModel::moduleRow(const Kivo::Node& node)
{
    Row row;
    row.kind = Kind::Module;
    row.familyName = node.currentApplicationName();
    row.hwVariantName = node.variantName();
    row.hardwareVariant = node.hardwareVariant();
    row.serialNumber = node.serialNumberText();
    row.hardware = hardwareText(QString::number(node.hardwareVersionMajor()), QString::number(node.hardwareVersionMinor()));
    row.firmwareVersions = node.firmwareVersionTextsPlain();
    row.firmwareVersionsWithUpgrades = node.firmwareVersionTextsWithUpgrades();
    row.hasUpgradeAvailable = node.isUpgradeAvailable();
    row.missingFirmware = node.isFirmwareMissing();
    row.inToolsSection = isAccessKey(node);
    row.nodeId = node.nodeId();
    return row;
}

QString SystemSummaryListModel::hardwareText(const QString& major, const QString& minor)
{
    return qtTrId("gui.label.hardware") + QStringLiteral(": ") + major + QLatin1Char('.') + minor;
}
