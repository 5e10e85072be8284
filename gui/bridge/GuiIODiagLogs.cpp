// The bridge's part for the diagnostics page and the log window.
#include "gui/bridge/GuiIO.h"

#include "gui/platform/CrashReporter.h"

void GuiIO::sendSentryEvent(QString info, QString logger)
{
    if (CrashReporter* reporter = CrashReporter::instance())
        reporter->captureMessage(info, logger);
}
