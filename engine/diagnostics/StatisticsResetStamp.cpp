#include "engine/diagnostics/StatisticsResetStamp.h"

#include "KivoCommon/qdx/KivoQDX.h"

namespace StatisticsResetStamp {

std::optional<Kivo::PId> parameterOf(const QString& group, KivoQDX& qdx)
{
    if (group == qdx.translate(QStringLiteral("kpcd.statistic.grouping.911")))
        return Kivo::PId(0xC00000, Prefix, false);
    if (group == qdx.translate(QStringLiteral("kpcd.statistic.grouping.912")))
        return Kivo::PId(0xC00001, Prefix, false);
    return std::nullopt;
}

std::optional<Kivo::PId> parameterOf(const QString& group)
{
    return parameterOf(group, KivoQDX::instance());
}

} // namespace StatisticsResetStamp
