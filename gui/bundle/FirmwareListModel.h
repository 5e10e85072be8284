#pragma once

#include "KivoCommon/VersionList.h"
#include "KivoCommon/firmware/Firmware.h"

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

// The firmware sets of an opened bundle, grouped by module kind (power
// modules, remote modules, accessories; each group a section titled by
// "sectionTitle") and by application id within a group. Every set is
// listed, whatever its application. Fixed after construction.
//
// Thread affinity: GUI thread.
class FirmwareListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        appRole = 257,
        versionRole = 258,
        isEngSampleRole = 259,
        supportedHardwareVariantsRole = 260,
        sectionTitleRole = 261,
    };

    // In the order of the sections.
    enum class ModuleKind
    {
        Power,
        Remote,
        Accessory,
    };

    explicit FirmwareListModel(const Kivo::FirmwareSetList& sets = {}, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // By the hardware variant of the first requirement of the set's first
    // image; a set without one counts as an accessory.
    static ModuleKind moduleKindOf(const Kivo::FirmwareSet& set);
    static QString sectionTitle(ModuleKind kind);

private:
    struct Row
    {
        int app = 0;
        VersionList version;
        bool isEngSample = false;
        QStringList supportedHardwareVariants;
        ModuleKind kind = ModuleKind::Accessory;
        QString sectionTitle;
    };
    void insertSorted(Row row);

    std::vector<Row> m_rows;
};
