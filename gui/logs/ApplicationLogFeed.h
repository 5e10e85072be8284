#pragma once

#include "gui/logs/LogFeed.h"

// The program's own log (Kivo::Logging) as a feed: its answers and new
// lines are forwarded from the log's thread through queued connections.
//
// Thread affinity: GUI thread; the log lives on "thread_logging".
class ApplicationLogFeed : public LogFeed
{
    Q_OBJECT

public:
    explicit ApplicationLogFeed(QObject* parent = nullptr);

    void requestLatestLogData() override;
};
