#include "simulator/ChairSimLog.h"

const QLoggingCategory& logChairSim()
{
    static const QLoggingCategory category("kivo.chairsim");
    return category;
}
