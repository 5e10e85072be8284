/*
 * Turns a bundle file into configurations and firmware sets and back, with lists of row hashes per
 * table as the form in between. Loading runs from loadFromFile through fromDict, which checks
 * schema version and slots before it builds parameter sets, to firmwareFromRows; only then are the
 * images tied to the file's digest. Saving runs the other way: contentError looks at the objects,
 * toDict makes the rows, and KivoKCB checks and writes them. Both loading and adding
 * configurations advance m_nextSlot. A load reports a LoadResult code, a save only true or false.
 */
#include "KivoCommon/bundle/Bundle.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/files/ImageCompression.h"
#include "KivoCommon/files/KivoKCB.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NewHandle.h"
#include "KivoCommon/kivoparams/set/ParameterRows.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/FileDigest.h"

#include <QDateTime>

#include <algorithm>
#include <map>

namespace Kivo {

namespace {

constexpr int copyLogLevel = 3;
// The code of tables whose content a bundle cannot hold, damaged or not:
// the engine reports it as an incompatible file, not a missing one.
constexpr int incompatible = BundleLoadResult::QueryFailed;
// Slots run from 0 to 8, which gives room for 9 configurations. slotError sizes its table from
// these bounds, so they can be changed here alone.
constexpr int firstSlot = 0;
constexpr int lastSlot = 8;
constexpr int maxConfigurations = lastSlot - firstSlot + 1;

// Callers pass either a literal tag or __LINE__; the literal ones stay the same when code moves,
// the others do not.
void warn(const char* function, int tag, const QString& text)
{
    qCWarning(logKivoCommon()).noquote() << kivoTag(function, tag) << text;
}

// The first meta row of that key, as int; fallback without one.
int metaValue(const QVariantList& rows, int key, int fallback)
{
    // The first match wins, so a repeated key further down is ignored. A row whose value is not a
    // number gives 0, not the fallback.
    for (const QVariant& row : rows) {
        const QVariantHash hash = row.toHash();
        if (hash.value(QStringLiteral("key")).toInt() == key)
            return hash.value(QStringLiteral("value")).toInt();
    }
    return fallback;
}

// Keeps the table's order. A row without a configId reads as 0 and so goes to the configuration
// with id 0.
QVariantList rowsOfConfig(const QVariantList& rows, int configId)
{
    QVariantList kept;
    for (const QVariant& row : rows) {
        if (row.toHash().value(QStringLiteral("configId")).toInt() == configId)
            kept.append(row);
    }
    return kept;
}

// A missing column gives 0 and cannot be told from a stored 0. Two config rows without a slot, for
// example, both claim slot 0 and are refused by slotError as a duplicate.
int32_t intOf(const QVariantHash& row, const char* key)
{
    return row.value(QLatin1String(key)).toInt();
}

// Why the config rows cannot be a bundle's configurations; empty when they can.
QString slotError(const QVariantList& configs)
{
    // Ten rows could not have distinct slots in 0 to 8 anyway; testing the count first makes the
    // message name the number of configurations instead of some single slot.
    if (configs.size() > maxConfigurations)
        return QStringLiteral("%1 configurations, more than a bundle may hold (%2)")
            .arg(configs.size())
            .arg(maxConfigurations);
    bool taken[maxConfigurations] = {};
    for (const QVariant& value : configs) {
        const int slot = intOf(value.toHash(), "slot");
        // Must come before the lookup below, because slot - firstSlot is used as an array index.
        if (slot < firstSlot || slot > lastSlot)
            return QStringLiteral("slot %1 is outside %2 to %3").arg(slot).arg(firstSlot).arg(lastSlot);
        if (taken[slot - firstSlot])
            return QStringLiteral("slot %1 is taken twice").arg(slot);
        taken[slot - firstSlot] = true;
    }
    return QString();
}

// A set without the name parameter gives an empty name, which callers take as it is, not as an
// error.
QString nameOf(const ParameterSet& set)
{
    const std::shared_ptr<Parameter> parameter = set.findParameter(PId(Bundle::nameParameterBaseId, 1, false));
    return parameter ? parameter->property(ParameterPropertyRole::DisplayValue).toString() : QString();
}

} // namespace

Bundle::Bundle()
    : m_handle(newHandle())
{
}

void Bundle::addFirmwareSet(FirmwareSet set)
{
    m_firmwareSets.push_back(std::move(set));
}

// Slots are handed out upwards and gaps are not refilled: after loading a file with slots 0 and 5,
// the next candidate is 6 or higher, and nothing is added once it passes maxAddedSlot.
bool Bundle::addConfiguration(const std::shared_ptr<ParameterSet>& parameterSet)
{
    if (m_nextSlot > maxAddedSlot || !parameterSet)
        return false;
    // A copy, so that later edits of the source document do not reach the bundle.
    std::shared_ptr<ParameterSet> copy = ParameterSet::cloneWithReference(parameterSet, nullptr, copyLogLevel);
    if (!copy)
        return false;
    // The slot is used up only here, after the copy succeeded, so a failed add changes neither the
    // list nor m_nextSlot.
    m_configurations.push_back({nameOf(*parameterSet), m_nextSlot++, std::move(copy)});
    return true;
}

Bundle::LoadResult Bundle::loadFromFile(const QString& path)
{
    static const char* const function = "Kivo::Bundle::loadFromFile";
    // Becomes the default target of writeToFile, whether or not the load below succeeds.
    m_path = path;
    // Taken around the read, as for firmware image files: the images may go
    // to a chair only while the file still has the content that was read.
    const QByteArray digest = fileDigest(path, QCryptographicHash::Sha256);
    KivoKCB file(path);
    // Asked before isValid(), so damaged content is reported as incompatible whatever isValid()
    // would say.
    if (file.contentDigestDiffers()) {
        warn(function, __LINE__,
             QStringLiteral("%1 is damaged: its content does not match the digest stored in it").arg(path));
        return LoadResult::withCode(incompatible);
    }
    if (!file.isValid()) {
        warn(function, 403, QStringLiteral("failed to open bundle file"));
        return LoadResult::withCode(LoadResult::OpenFailed);
    }
    QVariantHash tables;
    const LoadResult read = file.readTables(tables);
    if (!read.ok()) {
        warn(function, 410, QStringLiteral("failed to read from bundle file"));
        return read;
    }
    const LoadResult interpreted = fromDict(tables);
    if (!interpreted.ok()) {
        warn(function, 416, QStringLiteral("failed to interpret bundle file data"));
        return interpreted;
    }
    // Only a file whose stored digest matches its content vouches for its
    // images; without one they stay unverified and are never sent.
    if (file.contentDigestMatches() && !digest.isEmpty()
        && fileDigest(path, QCryptographicHash::Sha256) == digest) {
        // The digest taken again after the read must equal the one taken before it. If the file
        // was replaced or edited in between, the two differ and the images keep an empty source
        // digest.
        for (FirmwareSet& set : m_firmwareSets)
            for (const std::shared_ptr<Firmware>& image : set)
                if (image && image->sourceSha256().isEmpty()) {
                    // Images that already have a source digest keep it together with their source
                    // file.
                    image->setSourceFile(path);
                    image->setSourceSha256(digest);
                }
    }
    return LoadResult();
}

Bundle::LoadResult Bundle::fromDict(const QVariantHash& tables)
{
    const QVariantList meta = tables.value(QStringLiteral("meta")).toList();
    // Meta key 4 is the primary configuration's id, taken as 1 when the row is missing. Key 1 is
    // the schema version; its fallback 0 is not a supported version, so a file without that row is
    // refused below.
    m_primaryConfigId = metaValue(meta, 4, 1);
    const int schemaVersion = metaValue(meta, 1, 0);
    if (schemaVersion != 1 && schemaVersion != 2)
        return LoadResult::withCode(LoadResult::UnsupportedVersion);

    // Checked before any configuration is taken, so a refused file adds none.
    const QVariantList configRows = tables.value(QStringLiteral("config")).toList();
    const QString refusal = slotError(configRows);
    if (!refusal.isEmpty()) {
        warn("Kivo::Bundle::fromDict", __LINE__, refusal);
        return LoadResult::withCode(incompatible);
    }

    // One table holds the rows of all configurations; rowsOfConfig picks out each configuration's
    // share by its id.
    const QVariantList scalarRows = tables.value(QStringLiteral("scalar")).toList();
    const QVariantList blobRows = tables.value(QStringLiteral("blob")).toList();
    for (const QVariant& value : configRows) {
        const QVariantHash row = value.toHash();
        // The id only links rows of different tables, while the slot is the configuration's place
        // in the bundle. They may differ, and after the load only the slot is kept.
        const int id = intOf(row, "id");
        const int slot = intOf(row, "slot");
        const QString name = QString::fromUtf8(row.value(QStringLiteral("name")).toByteArray());
        const auto scalars = scalarParameterValuesFromRows(rowsOfConfig(scalarRows, id));
        const auto blobs = blobParameterValuesFromRows(rowsOfConfig(blobRows, id));
        // The NAPI table is taken out of the blob rows first, because create() needs it before
        // populate() brings in the values.
        std::shared_ptr<ParameterSet> set = ParameterSet::create(napiTableFromRows(blobs));
        if (!set) {
            warn("Kivo::Bundle::fromDict", 263, QStringLiteral("failed to create parameter set from parameter"));
            return LoadResult::withCode(LoadResult::ParameterSetFailed);
        }
        set->populate(scalars, blobs, KivoComms::Blobs::CentralDirectory(), copyLogLevel);
        m_configurations.push_back({name, slot, std::move(set)});
        // Configurations added later take the slots after the file's.
        m_nextSlot = std::max(m_nextSlot, slot + 1);
    }

    // Filled aside and moved into the bundle only on success, so a refused image leaves
    // m_firmwareSets as it was.
    FirmwareSetList sets;
    const LoadResult images = firmwareFromRows(tables.value(QStringLiteral("firmware")).toList(),
                                               tables.value(QStringLiteral("requirement")).toList(), schemaVersion,
                                               sets);
    if (!images.ok())
        return images;
    m_firmwareSets = std::move(sets);
    return LoadResult();
}

// Builds one set per firmware module. The file lists images and requirements separately, so each
// image first collects its requirements and is then grouped by the module id of the first one. The
// map hands the sets out in ascending module id, whatever the order of the image rows.
Bundle::LoadResult Bundle::firmwareFromRows(const QVariantList& images, const QVariantList& requirements,
                                            int schemaVersion, FirmwareSetList& sets) const
{
    std::map<int, FirmwareSet> modules;
    for (const QVariant& value : images) {
        const QVariantHash row = value.toHash();
        auto record = std::make_unique<FirmwareRecord>();
        record->id = intOf(row, "id");
        record->app = intOf(row, "app");
        record->major = intOf(row, "major");
        record->minor = intOf(row, "minor");
        record->rev = intOf(row, "rev");
        record->build = intOf(row, "build");
        record->startAddr = row.value(QStringLiteral("startAddr")).toUInt();
        const QByteArray stored = row.value(QStringLiteral("image")).toByteArray();
        QByteArray bytes;
        // Version 1 rows are taken as raw bytes, and the type is derived: 1 for the application id
        // Firmware::IapApplicationId, 2 for every other. The upgrade type and engineering sample
        // flag keep the record's defaults.
        if (schemaVersion == 1) {
            bytes = stored;
            record->type = record->app == Firmware::IapApplicationId ? 1 : 2;
        } else {
            // Version 2 images are stored compressed, as toDict writes them. One image that does
            // not inflate refuses the whole file.
            const ImageCompression::Result inflated = ImageCompression::inflate(stored);
            if (!inflated.ok()) {
                warn("Kivo::Bundle::fromDict", __LINE__,
                     QStringLiteral("image %1 does not inflate: %2").arg(record->id).arg(inflated.error));
                return LoadResult::withCode(incompatible);
            }
            bytes = inflated.bytes;
            record->type = intOf(row, "type");
            record->upgradeType = intOf(row, "upgradeType");
            record->engSample = row.value(QStringLiteral("engSample")).toBool();
        }
        // An image without bytes must never reach an upgrade.
        if (!record->setImageData(bytes)) {
            warn("Kivo::Bundle::fromDict", __LINE__, QStringLiteral("image %1 has no bytes").arg(record->id));
            return LoadResult::withCode(incompatible);
        }
        auto image = std::make_shared<Firmware>(std::move(record));
        for (const QVariant& requirementValue : requirements) {
            const QVariantHash req = requirementValue.toHash();
            // Read through image, because record was moved into it and is null by now.
            if (intOf(req, "firmwareId") != image->data().id)
                continue;
            image->addRequirement(std::make_shared<FirmwareReq>(
                intOf(req, "hwVariant"), intOf(req, "hwVersionMin"), intOf(req, "hwVersionMax"),
                intOf(req, "swMajorMin"), intOf(req, "swMinorMin"), intOf(req, "swRevMin"),
                intOf(req, "firmwareModuleId")));
        }
        // The grouping below calls front(), which needs at least one requirement.
        if (image->requirements().empty())
            return LoadResult::withCode(LoadResult::ImageWithoutRequirement);
        // Only the first requirement decides: an image whose rows name modules 2 and then 5 goes
        // into the set of module 2, so the order of the requirement rows matters.
        modules[image->requirements().front()->firmwareModuleId()].push_back(std::move(image));
    }
    // Reached only when every image was accepted; on an error the caller's list has not been
    // touched.
    sets.clear();
    for (auto& [module, set] : modules) {
        sortByImageType(set);
        sets.push_back(std::move(set));
    }
    return LoadResult();
}

QString Bundle::validationError() const
{
    // Must come first, because toDict dereferences every image. The rows are built only when the
    // contents pass.
    const QString content = contentError();
    return content.isEmpty() ? KivoKCB::validationError(toDict()) : content;
}

QString Bundle::contentError() const
{
    for (size_t i = 0; i < m_configurations.size(); ++i) {
        // A configuration without a parameter set passes, since toDict then writes just its config
        // row. The number in the message is the position in the list, not the slot.
        const Configuration& configuration = m_configurations[i];
        if (configuration.parameterSet && !configuration.parameterSet->napiTable().writableBytes())
            return QStringLiteral("configuration %1: its NAPI table has no stored form").arg(i);
    }
    for (const FirmwareSet& set : m_firmwareSets) {
        for (const std::shared_ptr<Firmware>& image : set) {
            // A null image is reported as application -1, as it has no id to show.
            if (!image || !image->data().hasImageData())
                return QStringLiteral("an image of application %1 has no bytes").arg(image ? image->appId() : -1);
        }
    }
    return QString();
}

// Numbers everything afresh from 0, so ids read from a file do not survive a save. The names used
// here (firmware2, config_id, start_addr) are not the ones fromDict reads (firmware, configId,
// startAddr), so the result cannot be passed straight to fromDict.
QVariantHash Bundle::toDict() const
{
    const KivoCoreAPI* core = kivoCoreApi();
    // Key 1 is the schema version, so a save always writes version 2, also for a bundle loaded
    // from version 1. Key 2 is the time of this call, which makes two results for the same bundle
    // differ.
    const QVariantList meta = {
        QVariantHash{{QStringLiteral("key"), 1}, {QStringLiteral("value"), 2}},
        QVariantHash{{QStringLiteral("key"), 2},
                     {QStringLiteral("value"), toPackedTimestamp(QDateTime::currentDateTime())}},
        QVariantHash{{QStringLiteral("key"), 3},
                     {QStringLiteral("value"), core ? core->applicationIdentifier().toUtf8() : QByteArray("")}},
        QVariantHash{{QStringLiteral("key"), 4}, {QStringLiteral("value"), m_primaryConfigId}},
    };

    QVariantList configRows;
    QVariantList scalarRows;
    QVariantList blobRows;
    for (int i = 0; i < int(m_configurations.size()); ++i) {
        // A null name is replaced by an empty string that is not null, so the insert never gets a
        // null string for that column.
        const Configuration& configuration = m_configurations[size_t(i)];
        // Every row names every column: the insert takes its columns from the rows.
        configRows.append(QVariantHash{{QStringLiteral("id"), i},
                                       {QStringLiteral("slot"), configuration.slot},
                                       {QStringLiteral("name"), configuration.name.isNull() ? QString(QLatin1String(""))
                                                                                           : configuration.name}});
        // The config row above stays, so the name and slot are kept even without any parameters.
        if (!configuration.parameterSet)
            continue;
        const ParameterSet& set = *configuration.parameterSet;
        for (const std::shared_ptr<Parameter>& parameter : set.parameters()) {
            if (!parameter || parameter->pid().isVirtual())
                continue;
            const uint32_t fullId = parameter->pid().fullId();
            // The table goes last, from the set's own table.
            if (fullId == napiTableBlobFullId)
                continue;
            // The rows carry no data type: a blob is told from a scalar only by the table it is
            // in, and a scalar goes in as its raw word whatever its type.
            if (parameter->metaData().dataType == Enums::DataType_Blob)
                blobRows.append(QVariantHash{{QStringLiteral("id"), fullId},
                                             {QStringLiteral("config_id"), i},
                                             {QStringLiteral("value"), parameter->blobValue()}});
            else
                scalarRows.append(QVariantHash{{QStringLiteral("id"), fullId},
                                               {QStringLiteral("config_id"), i},
                                               {QStringLiteral("value"), parameter->wordValue().raw()}});
        }
        // Written once for each parameter set, even when its parameter list has no entry for the
        // table. After contentError() has passed, writableBytes() has a value and the encode()
        // result is not used.
        const KivoComms::Blobs::NapiTableData table = set.napiTable();
        blobRows.append(QVariantHash{{QStringLiteral("id"), napiTableBlobFullId},
                                     {QStringLiteral("config_id"), i},
                                     {QStringLiteral("value"), table.writableBytes().value_or(table.encode())}});
    }

    QVariantList imageRows;
    QVariantList requirementRows;
    QVariantList moduleRows;
    // Image ids run on across all sets, while module ids count the sets. Sets of two images and
    // one image give images 0 and 1 in module 0 and image 2 in module 1; the requirement rows
    // carry both ids, and loading regroups the images from them.
    int imageId = 0;
    int moduleId = 0;
    for (const FirmwareSet& set : m_firmwareSets) {
        for (const std::shared_ptr<Firmware>& image : set) {
            // Null images are not tested here; callers run contentError() first, which refuses
            // them.
            const FirmwareRecord& r = image->data();
            imageRows.append(QVariantHash{{QStringLiteral("id"), imageId},
                                          {QStringLiteral("app"), r.app},
                                          {QStringLiteral("major"), r.major},
                                          {QStringLiteral("minor"), r.minor},
                                          {QStringLiteral("rev"), r.rev},
                                          {QStringLiteral("build"), r.build},
                                          {QStringLiteral("start_addr"), r.startAddr},
                                          {QStringLiteral("image"), ImageCompression::compress(image->imageData())},
                                          {QStringLiteral("type"), r.type},
                                          {QStringLiteral("upgrade_type"), r.upgradeType},
                                          {QStringLiteral("eng_sample"), r.engSample}});
            for (const std::shared_ptr<FirmwareReq>& req : image->requirements())
                requirementRows.append(QVariantHash{{QStringLiteral("hw_variant"), req->hwVariant()},
                                                    {QStringLiteral("hw_version_min"), req->hwVersionMin()},
                                                    {QStringLiteral("hw_version_max"), req->hwVersionMax()},
                                                    {QStringLiteral("sw_major_min"), req->swMajorMin()},
                                                    {QStringLiteral("sw_minor_min"), req->swMinorMin()},
                                                    {QStringLiteral("sw_rev_min"), req->swRevMin()},
                                                    {QStringLiteral("firmware_id"), imageId},
                                                    {QStringLiteral("firmware_module_id"), moduleId}});
            ++imageId;
        }
        // An empty set gets no row but still uses up its number: sets of 2, 0 and 1 images give
        // the module rows 0 and 2.
        if (!set.empty())
            moduleRows.append(QVariantHash{{QStringLiteral("id"), moduleId}});
        ++moduleId;
    }

    return {{QStringLiteral("meta"), meta},
            {QStringLiteral("config"), configRows},
            {QStringLiteral("scalar"), scalarRows},
            {QStringLiteral("blob"), blobRows},
            {QStringLiteral("firmware_module"), moduleRows},
            {QStringLiteral("firmware2"), imageRows},
            {QStringLiteral("requirement"), requirementRows}};
}

bool Bundle::writeToFile(const QString& path)
{
    static const char* const function = "Kivo::Bundle::writeToFile";
    const QString target = path.isEmpty() ? m_path : path;
    if (target.isEmpty()) {
        warn(function, 363, QStringLiteral("filename is empty"));
        return false;
    }
    // Checked before anything is written: a file that would not read back is no save.
    QString invalid = contentError();
    // Built once, so the rows that are checked are the very rows written; a second call could
    // carry another time stamp.
    const QVariantHash tables = invalid.isEmpty() ? toDict() : QVariantHash();
    if (invalid.isEmpty())
        invalid = KivoKCB::validationError(tables);
    if (!invalid.isEmpty()) {
        warn(function, 376, QStringLiteral("could not write kcb file: %1").arg(invalid));
        return false;
    }
    // Opened without the target, which is first named in saveAs(). A failure before that leaves a
    // file already at that path as it was.
    KivoKCB file;
    if (!file.isValid()) {
        warn(function, 372, QStringLiteral("could not open kcb file"));
        return false;
    }
    if (!file.writeTables(tables)) {
        warn(function, 376, QStringLiteral("could not write kcb file"));
        return false;
    }
    if (!file.saveAs(target)) {
        warn(function, 381, QStringLiteral("could not save kcb file"));
        return false;
    }
    // Only after saveAs() succeeded, so a failed save does not mark changes as saved. Sets added
    // through addConfiguration are copies, so this does not mark the source documents.
    for (const Configuration& configuration : m_configurations) {
        if (configuration.parameterSet)
            configuration.parameterSet->markAllSaved();
    }
    // Later saves with an empty path go to this file, also after a save under a new name.
    m_path = target;
    return true;
}

} // namespace Kivo
