#include "gui/logs/ApplicationLogFeed.h"

#include "KivoCommon/logging/Logging.h"

ApplicationLogFeed::ApplicationLogFeed(QObject* parent)
    : LogFeed(parent)
{
    Kivo::Logging* log = Kivo::Logging::instance();
    // Queued even when the log answers on this thread (a log that is not
    // running answers at once), so an answer never arrives inside the request.
    connect(log, &Kivo::Logging::latestLogData, this, &LogFeed::latestLogData, Qt::QueuedConnection);
    connect(log, &Kivo::Logging::newMessage, this, &LogFeed::newMessage, Qt::QueuedConnection);
}

void ApplicationLogFeed::requestLatestLogData()
{
    Kivo::Logging::instance()->requestLatestLogData();
}
