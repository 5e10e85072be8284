#pragma once

#include "gui/logs/LogFeed.h"

// A log feed the test drives: it counts the requests and answers only when
// told to, with the lines given.
class ScriptedLogFeed : public LogFeed
{
    Q_OBJECT

public:
    void requestLatestLogData() override { ++requests; }
    void answer(const QStringList& lines) { emit latestLogData(lines); }
    void write(const QString& line) { emit newMessage(line); }

    int requests = 0;
};
