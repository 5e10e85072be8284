#pragma once

#include <QAbstractListModel>
#include <QMetaObject>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <vector>

namespace Kivo {
class Node;
class System;
} // namespace Kivo

// The rows of the system summary, one list that mirrors a system's node
// container: the chair's modules sorted by hardware variant, then their
// angle sensors by port, then function keys (section "chair"), and the
// access key last (section "tools"). Rows are inserted, removed and
// refreshed one at a time with exact notifications, so a view keeps its
// selection.
//
// While the access key needs firmware (missing or upgradable) it must be
// upgraded first: onlyUpdateKSK is true and only its row is visible.
//
// Thread affinity: GUI thread. The container and its nodes live on the
// engine thread; their signals arrive queued, carrying shared pointers.
// The first fill reads the container under its mutex.
class SystemSummaryListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool onlyUpdateKSK READ onlyUpdateKSK NOTIFY onlyUpdateKSKChanged)

public:
    enum Role
    {
        familyNameRole = 257,
        hwVariantNameRole = 258,
        serialNumberRole = 259,
        hardwareRole = 260,
        firmwareVersionsRole = 261,
        firmwareVersionsWithUpgradesRole = 262,
        hasUpgradeAvailableRole = 263,
        functionKeyDetailsRole = 264,
        angleSensorLocationRole = 265,
        sectionTitleRole = 266,
        nodeIdRole = 267,
        missingFirmwareRole = 268,
        visibleRole = 269,
    };

    explicit SystemSummaryListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool onlyUpdateKSK() const { return m_onlyUpdateKSK; }
    // The access key's serial while it must be upgraded first, else empty.
    Q_INVOKABLE QString getKskSerialNumberToUpgrade() const;

    // Lists the system's nodes and follows its container from now on (and
    // no longer an earlier one's). Nothing changes for a null system.
    void follow(const std::shared_ptr<Kivo::System>& system);

public slots:
    void nodeHasBeenAdded(std::shared_ptr<QObject> node);
    // The position is not needed: rows have an order of their own.
    void nodeHasBeenInserted(std::shared_ptr<QObject> node, size_t pos);
    void nodeHasBeenRemoved(std::shared_ptr<QObject> node);
    void containerForNodesWasDestroyed(QObject* container);
    void nodeAngleSensorsHasChanged(std::shared_ptr<Kivo::Node> node);
    void nodeFirmwareVersionsHasChanged(std::shared_ptr<Kivo::Node> node);
    void nodeMissingFirmwareStatusHasChanged(std::shared_ptr<Kivo::Node> node);

signals:
    void onlyUpdateKSKChanged(bool onlyUpdateKSK);

private:
    enum class Kind
    {
        Module = 0,
        FunctionKey = 1,
        AngleSensor = 2,
    };
    struct Row
    {
        Kind kind = Kind::Module;
        QString familyName;
        QString hwVariantName;
        int hardwareVariant = 0;
        QString serialNumber;
        QString hardware;
        QStringList firmwareVersions;
        QStringList firmwareVersionsWithUpgrades;
        bool hasUpgradeAvailable = false;
        bool missingFirmware = false;
        bool visible = true;
        QStringList functionKeyDetails;
        QString ownerSerial;
        QString angleSensorLocation;
        int portPrefix = 0;
        bool inToolsSection = false;
        uint nodeId = 0;
    };

    void addNode(const std::shared_ptr<QObject>& object);
    void insertRow(int at, Row row);
    void removeRowAt(int at);
    void addAngleSensorRows(const Kivo::Node& node);
    void checkAccessKey(const Kivo::Node& node);
    void refreshVisibility();
    bool isVisible(const QString& serial) const;
    int rowOfSerial(const QString& serial) const;
    // Where module rows end: the first row that is not a chair module.
    int endOfModules() const;
    void clearRows();

    static Row moduleRow(const Kivo::Node& node);
    static QString hardwareText(const QString& major, const QString& minor);

    std::vector<Row> m_rows;
    bool m_onlyUpdateKSK = false;
    QStringList m_kskSerialsToUpgrade;
    std::vector<QMetaObject::Connection> m_containerConnections;
};
