#pragma once

#include "KivoCommon/files/BundleLoadResult.h"
#include "KivoCommon/firmware/Firmware.h"

#include <QString>
#include <QVariantHash>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo {

class ParameterSet;

// A configuration bundle in memory: named chair configurations, each with a
// parameter set of its own, and firmware sets; read from and written to a
// bundle file (".kcb", KivoKCB) through its table dictionary.
//
// Slots: configurations added here take slots 1 to 8 in turn; a bundle read
// from a file holds the file's configurations (slots 0 to 8) and continues
// after the highest slot it holds. Tables with a slot outside 0 to 8, a slot
// taken twice or more than nine configurations are refused (code 3) before
// any configuration is taken; so is a damaged image. Loading appends configurations and
// replaces the firmware sets; a load that fails leaves what was appended so
// far and the firmware sets as they were. Writing refuses, before anything
// is written, a bundle that would not read back (an image without bytes or
// requirement, a requirement whose lowest hardware version lies above its
// highest, a NAPI table without a stored form).
//
// Not a QObject; copies share the configurations' parameter sets and the
// images. Thread affinity: one thread at a time (the engine's bundles on the
// engine thread, a view's bundle on the GUI thread).
class Bundle
{
public:
    using LoadResult = BundleLoadResult;

    struct Configuration
    {
        QString name;
        int slot = 0;
        std::shared_ptr<ParameterSet> parameterSet;
    };

    static constexpr int maxAddedSlot = 8;
    static constexpr uint32_t nameParameterBaseId = 0x800004;
    static constexpr uint32_t napiTableBlobFullId = 0x01800006;

    Bundle();

    uint32_t handle() const { return m_handle; }
    QString path() const { return m_path; }

    std::vector<Configuration> configs() const { return m_configurations; }
    FirmwareSetList& firmwareSets() { return m_firmwareSets; }
    const FirmwareSetList& firmwareSets() const { return m_firmwareSets; }
    void addFirmwareSet(FirmwareSet set);

    // A copy of the set (values copied, same NAPI table) under the next
    // slot, named by the set's parameter 0x800004 at prefix 1; false (and
    // nothing changed) for a null set, a set that cannot be copied or when
    // slot 8 is taken.
    bool addConfiguration(const std::shared_ptr<ParameterSet>& parameterSet);
    int nextSlot() const { return m_nextSlot; }

    int primaryConfigId() const { return m_primaryConfigId; }
    void setPrimaryConfigId(int id) { m_primaryConfigId = id; }

    LoadResult loadFromFile(const QString& path);
    LoadResult fromDict(const QVariantHash& tables);
    // An empty path writes to the bundle's own path.
    bool writeToFile(const QString& path = QString());
    QVariantHash toDict() const;
    // Why toDict() would make a file that does not read back; empty when it would.
    QString validationError() const;

private:
    // The faults toDict() cannot show: a NAPI table without a stored form, an image without bytes.
    QString contentError() const;
    // The images of the "firmware" rows grouped by module; code and state as fromDict.
    LoadResult firmwareFromRows(const QVariantList& images, const QVariantList& requirements, int schemaVersion,
                                FirmwareSetList& sets) const;

    uint32_t m_handle;
    std::vector<Configuration> m_configurations;
    FirmwareSetList m_firmwareSets;
    QString m_path;
    int m_nextSlot = 1;
    int m_primaryConfigId = 1;
};

} // namespace Kivo
