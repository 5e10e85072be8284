#include "KivoCommon/LogCategories.h"

#define KIVO_LOG_CATEGORY(function, text)          \
    const QLoggingCategory& function()             \
    {                                              \
        static const QLoggingCategory category(text); \
        return category;                           \
    }

KIVO_LOG_CATEGORY(logMain, "log.main")
KIVO_LOG_CATEGORY(logEngine, "log.engine")
KIVO_LOG_CATEGORY(logComms, "log.comms")
KIVO_LOG_CATEGORY(logAnalytics, "log.analytics")
KIVO_LOG_CATEGORY(logCore, "log.core")
KIVO_LOG_CATEGORY(logKivoCommon, "log.kivo_common")
KIVO_LOG_CATEGORY(logBluetooth, "log.bluetooth")
KIVO_LOG_CATEGORY(logWcl, "log.wcl")
KIVO_LOG_CATEGORY(logTransport, "log.transport")
KIVO_LOG_CATEGORY(logTransportBt, "log.transport.bt")
KIVO_LOG_CATEGORY(logPacket, "log.packet")
KIVO_LOG_CATEGORY(logWriteParamsGenerator, "log.write_params_generator")
KIVO_LOG_CATEGORY(logUserNav, "kivo.usernav")
KIVO_LOG_CATEGORY(logUserNavNav, "kivo.usernav.nav")
KIVO_LOG_CATEGORY(logControlIoNav, "kivo.controlio.nav")

#undef KIVO_LOG_CATEGORY

QString kivoTag(const char* name, int line)
{
    return QStringLiteral("%1@%2").arg(QLatin1String(name)).arg(line);
}
