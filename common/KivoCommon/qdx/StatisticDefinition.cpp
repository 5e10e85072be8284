#include "KivoCommon/qdx/StatisticDefinition.h"

#include "KivoCommon/qdx/KivoQDX.h"

Kivo::StatisticDefinitions loadStatisticDefinitions(const QList<QVariantHash>& rows)
{
    Kivo::StatisticDefinitions definitions;
    definitions.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows) {
        Kivo::StatisticDefinition definition;
        definition.id = row.value(QStringLiteral("id")).toUInt();
        definition.dataType = row.value(QStringLiteral("dataType")).toString();
        definition.name = row.value(QStringLiteral("name")).toString();
        definition.units = row.value(QStringLiteral("units")).toString();
        definition.grouping = row.value(QStringLiteral("grouping")).toString();
        definition.scale = row.value(QStringLiteral("scale")).toDouble();
        definition.sortOrder = row.value(QStringLiteral("sortOrder")).toInt();
        definition.description = row.value(QStringLiteral("description")).toString();
        definition.hidden = row.value(QStringLiteral("hidden")).toBool();
        definitions.push_back(definition);
    }
    return definitions;
}

Kivo::StatisticDefinitions statisticDefinitionCache()
{
    QList<QVariantHash> rows;
    KivoQDX::instance().queryStatistics(rows);
    return loadStatisticDefinitions(rows);
}
