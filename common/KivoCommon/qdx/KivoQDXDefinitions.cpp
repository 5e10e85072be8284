// Parameter and statistic definitions.
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/qdx/DefinitionCompletion.h"
#include "KivoCommon/qdx/EnumItemIcons.h"

#include <QMutexLocker>

namespace {

QString text(const QVariantHash& row, const char* key)
{
    return row.value(QLatin1String(key)).toString();
}

} // namespace

Kivo::ParameterDefinitions KivoQDX::readParameterDefinitions(RowFilter filter, Completion completion)
{
    Rows rows;
    {
        QMutexLocker locker(&m_lock);
        if (fetchRows(statement(StmtParameterDefinitions), rows) != OK)
            return {};
    }
    Kivo::ParameterDefinitions definitions;
    definitions.reserve(size_t(rows.size()));
    // Rows come ordered by id, and a parameter in several sections has one
    // row per section: read its items once.
    uint32_t itemsId = 0;
    Kivo::EnumItems items;
    bool haveItems = false;
    for (const QVariantHash& row : rows) {
        if (!filter(row))
            continue;
        Kivo::ParameterDefinition definition;
        definition.id = row.value(QStringLiteral("id")).toUInt();
        definition.name = text(row, "name");
        definition.units = text(row, "units");
        if (!haveItems || itemsId != definition.id) {
            items = enumItems(int(definition.id));
            applyEnumItemIcons(definition.id, items);
            itemsId = definition.id;
            haveItems = true;
        }
        definition.enumItems = items;
        definition.editableAccessLevel = accessLevelFromName(text(row, "editableAccessLevel"));
        definition.visibleAccessLevel = accessLevelFromName(text(row, "visibleAccessLevel"));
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
    return definitions;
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
    Rows rows;
    const QString sql = QStringLiteral("SELECT CASE data_type WHEN 'Derived' THEN true ELSE false END AS isDerived "
                                       "FROM metaparameter WHERE parameter_id == %1")
                            .arg(QString::number(parameterId));
    if (sqlQuery(sql, rows) != OK || rows.isEmpty())
        return false;
    return rows.first().value(QStringLiteral("isDerived")).toBool();
}

bool KivoQDX::queryStatistics(Rows& rows)
{
    QMutexLocker locker(&m_lock);
    return fetchRows(statement(StmtStatistics), rows) == OK;
}
