#pragma once

#include <QList>
#include <QString>
#include <QVariantHash>

#include <cstdint>
#include <vector>

namespace Kivo {

// One chair statistic as the metadata database names, scales, groups and
// orders it (table statistic).
//
// Value type, reentrant.
struct StatisticDefinition
{
    uint32_t id = 0;
    QString dataType;    // how the system model reads the raw value
    QString name;        // translated
    QString units;
    QString grouping;    // translated group name
    double scale = 0.0;  // factor for the raw value
    int32_t sortOrder = 0;
    QString description; // translated
    bool hidden = false;
};

using StatisticDefinitions = std::vector<StatisticDefinition>;

} // namespace Kivo

// One definition per row of KivoQDX::queryStatistics, in row order; a missing
// or NULL value gives 0, 0.0, false or the empty text.
Kivo::StatisticDefinitions loadStatisticDefinitions(const QList<QVariantHash>& rows);

// The statistics of the process's metadata database, read now. The caller
// (the system model) keeps the list for the rest of the run; it follows the
// group names' order in the language in force when it is built.
Kivo::StatisticDefinitions statisticDefinitionCache();
