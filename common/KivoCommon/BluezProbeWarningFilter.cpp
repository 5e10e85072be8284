#include "KivoCommon/BluezProbeWarningFilter.h"

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Kivo {
namespace {

std::atomic<QtMessageHandler> previousHandler{nullptr};

void dropBluezProbeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Cannot find a running Bluez")))
        return;
    if (const QtMessageHandler next = previousHandler.load())
        next(type, context, message);
    else // Qt hands back its own default handler rather than null; this is only a fallback
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void installBluezProbeWarningFilter()
{
    static std::once_flag once;
    std::call_once(once, [] { previousHandler.store(qInstallMessageHandler(&dropBluezProbeWarning)); });
}

} // namespace Kivo
