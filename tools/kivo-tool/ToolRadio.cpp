#include "ToolRadio.h"

#include "ToolCommand.h"

#include "simulator/SimulatedChair.h"

ToolRadio::ToolRadio(ToolKit::Kind kind, const KivoChairSim::ChairProfile& profile)
    : m_setup(kind, profile)
{
}

KivoChairSim::SimulatedChair& ToolRadio::requireChair(const char* what) const
{
    if (!m_setup.chair())
        throw ToolUsageError(QStringLiteral("%1 needs the simulated chair (--kit simulated)").arg(QLatin1String(what)));
    return *m_setup.chair();
}

QString ToolRadio::chairAddress() const
{
    if (!m_setup.chair())
        throw ToolUsageError(QStringLiteral("a chair address is needed with the BlueZ kit"));
    return m_setup.chairAddress();
}
