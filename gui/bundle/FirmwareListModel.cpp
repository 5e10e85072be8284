#include "gui/bundle/FirmwareListModel.h"

#include "gui/bundle/FirmwareSetText.h"

#include "KivoCommon/firmware/FirmwareReq.h"

FirmwareListModel::FirmwareListModel(const Kivo::FirmwareSetList& sets, QObject* parent)
    : QAbstractListModel(parent)
{
    for (const Kivo::FirmwareSet& set : sets) {
        if (set.empty() || !set.front())
            continue;
        const Kivo::Firmware& first = *set.front();
        Row row;
        row.app = first.appId();
        row.version = first.version();
        row.isEngSample = first.data().engSample;
        row.supportedHardwareVariants = FirmwareSetText::supportedHardwareVariants(set);
        row.kind = moduleKindOf(set);
        row.sectionTitle = sectionTitle(row.kind);
        insertSorted(std::move(row));
    }
}

FirmwareListModel::ModuleKind FirmwareListModel::moduleKindOf(const Kivo::FirmwareSet& set)
{
    if (set.empty() || !set.front() || set.front()->requirements().empty() || !set.front()->requirements().front())
        return ModuleKind::Accessory;
    const int variant = set.front()->requirements().front()->hwVariant();
    if (variant >= 1 && variant <= 49)
        return ModuleKind::Power;
    if (variant >= 100 && variant <= 149)
        return ModuleKind::Remote;
    return ModuleKind::Accessory;
}

QString FirmwareListModel::sectionTitle(ModuleKind kind)
{
    switch (kind) {
    case ModuleKind::Power:
        return qtTrId("gui.bundle.header.firmware.power_module");
    case ModuleKind::Remote:
        return qtTrId("gui.bundle.header.firmware.remote_module");
    case ModuleKind::Accessory:
        break;
    }
    return qtTrId("gui.bundle.header.firmware.accessory_module");
}

void FirmwareListModel::insertSorted(Row row)
{
    // Before the first row of a later group or of this group with a greater
    // application id: equal ids keep the bundle's order.
    size_t at = 0;
    while (at < m_rows.size()
           && (m_rows[at].kind < row.kind || (m_rows[at].kind == row.kind && m_rows[at].app <= row.app)))
        ++at;
    m_rows.insert(m_rows.begin() + std::ptrdiff_t(at), std::move(row));
}

int FirmwareListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FirmwareListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const Row& row = m_rows[size_t(index.row())];
    switch (role) {
    case appRole:
        return row.app;
    case versionRole:
        return FirmwareSetText::shortVersion(row.version);
    case isEngSampleRole:
        return row.isEngSample;
    case supportedHardwareVariantsRole:
        return row.supportedHardwareVariants;
    case sectionTitleRole:
        return row.sectionTitle;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> FirmwareListModel::roleNames() const
{
    return {{appRole, "app"},
            {versionRole, "version"},
            {isEngSampleRole, "isEngSample"},
            {supportedHardwareVariantsRole, "supportedHardwareVariants"},
            {sectionTitleRole, "sectionTitle"}};
}
