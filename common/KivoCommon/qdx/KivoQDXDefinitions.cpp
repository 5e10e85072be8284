// Parameter and statistic definitions.
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/qdx/DefinitionCompletion.h"
#include "KivoCommon/qdx/EnumItemIcons.h"
#include "KivoCommon/qdx/QdxTranslationTable.h"

#include <QMutexLocker>

namespace {

QString text(const QVariantHash& row, const char* key)
{
    return row.value(QLatin1String(key)).toString();
}

// One definition from a row, appended unless the completion drops it.
void readDefinition(const QVariantHash& row, const std::unordered_map<uint32_t, Kivo::EnumItems>& allItems,
                    KivoQDX::Completion completion, Kivo::ParameterDefinitions& definitions)
{
    Kivo::ParameterDefinition definition;
    definition.id = row.value(QStringLiteral("id")).toUInt();
    definition.name = text(row, "name");
    definition.units = text(row, "units");
    const auto items = allItems.find(definition.id);
    if (items != allItems.end()) {
        definition.enumItems = items->second;
        applyEnumItemIcons(definition.id, definition.enumItems);
    }
    definition.editableAccessLevel = KivoQDX::accessLevelFromName(text(row, "editableAccessLevel"));
    definition.visibleAccessLevel = KivoQDX::accessLevelFromName(text(row, "visibleAccessLevel"));
    definition.liveUpdatable = row.value(QStringLiteral("liveUpdatable")).toBool();
    definition.profiled = row.value(QStringLiteral("profiled")).toBool();
    definition.resolution = row.value(QStringLiteral("resolution")).toDouble();
    definition.scaler = row.value(QStringLiteral("scaler")).toDouble();
    definition.offset = row.value(QStringLiteral("offset")).toDouble();
    definition.help = text(row, "help");
    definition.sectionName = text(row, "sectionName");
    definition.profileName = text(row, "profileName");
    definition.sortOrder = row.value(QStringLiteral("sortOrder")).toInt();
    definition.sectionSortOrder = row.value(QStringLiteral("sectionSortOrder")).toInt();
    definition.profileSortOrder = row.value(QStringLiteral("profileSortOrder")).toInt();
    definition.constraintMax = row.value(QStringLiteral("constraintMax")).toUInt();
    definition.constraintMin = row.value(QStringLiteral("constraintMin")).toUInt();
    definition.sectionId = row.value(QStringLiteral("sectionId")).toUInt();
    definition.profileId = row.value(QStringLiteral("profileId")).toUInt();
    definition.advancedParamID = row.value(QStringLiteral("advancedParamID")).toUInt();
    if (completion(row, definition))
        definitions.push_back(std::move(definition));
}

} // namespace

Kivo::ParameterDefinitions KivoQDX::readParameterDefinitions(RowFilter filter, Completion completion)
{
    return readDefinitionLists({{filter, completion}}).front();
}

std::vector<Kivo::ParameterDefinitions> KivoQDX::readDefinitionLists(const std::vector<DefinitionReader>& readers)
{
    std::vector<Kivo::ParameterDefinitions> lists(readers.size());
    Rows rows;
    {
        QMutexLocker locker(&m_lock);
        if (fetchRows(statement(StmtParameterDefinitions), rows) != OK)
            return lists;
    }
    const QdxTranslationTable texts = QdxTranslationTable::load(*this);
    const std::unordered_map<uint32_t, Kivo::EnumItems> allItems = allEnumItems(texts);
    for (QVariantHash& row : rows) {
        // The row carries translated texts from here on, as a tr() column would.
        for (const char* key : {"name", "help", "sectionName", "profileName"})
            row.insert(QLatin1String(key), texts.translate(row.value(QLatin1String(key))));
        for (size_t reader = 0; reader < readers.size(); ++reader) {
            if (readers[reader].filter(row))
                readDefinition(row, allItems, readers[reader].completion, lists[reader]);
        }
    }
    return lists;
}

KivoQDX::StoredAndDerived KivoQDX::storedAndDerivedParameterDefinitions()
{
    std::vector<Kivo::ParameterDefinitions> lists = readDefinitionLists(
        {{&isStoredDefinitionRow, &completeStoredDefinition}, {&isDerivedDefinitionRow, &completeDerivedDefinition}});
    return {std::move(lists[0]), std::move(lists[1])};
}

std::unordered_map<uint32_t, Kivo::EnumItems> KivoQDX::allEnumItems(const QdxTranslationTable& texts)
{
    // The same order as the per-parameter statements: by sort order, and for
    // equal ones by row, which is how their index walks.
    Rows napiRows;
    sqlQuery(QStringLiteral("SELECT enum_item_id, type, version FROM enum_item__napi JOIN napi ON napi.id = "
                            "enum_item__napi.napi_id ORDER BY enum_item_id, enum_item__napi.rowid"),
             napiRows);
    std::unordered_map<uint32_t, std::vector<KivoComms::Blobs::NapiData>> napis;
    for (const QVariantHash& row : napiRows) {
        KivoComms::Blobs::NapiData napi;
        napi.name = KivoComms::Blobs::NapiName(row.value(QStringLiteral("type")).toUInt());
        napi.version = uint8_t(row.value(QStringLiteral("version")).toUInt());
        napis[row.value(QStringLiteral("enumItemId")).toUInt()].push_back(napi);
    }
    Rows itemRows;
    sqlQuery(QStringLiteral("SELECT parameter_id, id, label_key, value, access_level FROM enum_item JOIN "
                            "enum_item__parameter ON enum_item.id = enum_item__parameter.enum_item_id "
                            "ORDER BY parameter_id, sort_order, enum_item__parameter.rowid"),
             itemRows);
    std::unordered_map<uint32_t, Kivo::EnumItems> items;
    for (QVariantHash& row : itemRows) {
        row.insert(QStringLiteral("labelKey"), texts.translate(row.value(QStringLiteral("labelKey"))));
        Kivo::EnumItem item = enumItemFromRow(row);
        const auto found = napis.find(row.value(QStringLiteral("id")).toUInt());
        if (found != napis.end())
            item.napis = found->second;
        items[row.value(QStringLiteral("parameterId")).toUInt()].push_back(std::move(item));
    }
    return items;
}

Kivo::ParameterDefinitions KivoQDX::parameterDefinitions()
{
    return readParameterDefinitions(&isStoredDefinitionRow, &completeStoredDefinition);
}

Kivo::ParameterDefinitions KivoQDX::derivedParameterDefinitions()
{
    return readParameterDefinitions(&isDerivedDefinitionRow, &completeDerivedDefinition);
}

bool KivoQDX::isDerivedParameter(unsigned parameterId)
{
    {
        QMutexLocker locker(&m_lock);
        const auto it = m_derivedParameters.find(parameterId);
        if (it != m_derivedParameters.end())
            return it->second;
    }
    Rows rows;
    const QString sql = QStringLiteral("SELECT CASE data_type WHEN 'Derived' THEN true ELSE false END AS isDerived "
                                       "FROM metaparameter WHERE parameter_id == %1")
                            .arg(QString::number(parameterId));
    if (sqlQuery(sql, rows) != OK)
        return false;
    // Asked for each constraint of every new parameter: the answer is kept.
    const bool derived = !rows.isEmpty() && rows.first().value(QStringLiteral("isDerived")).toBool();
    QMutexLocker locker(&m_lock);
    m_derivedParameters.emplace(parameterId, derived);
    return derived;
}

bool KivoQDX::queryStatistics(Rows& rows)
{
    QMutexLocker locker(&m_lock);
    return fetchRows(statement(StmtStatistics), rows) == OK;
}
