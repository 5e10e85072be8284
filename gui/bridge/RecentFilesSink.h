#pragma once

#include <QString>

// Where the bridge records the files the user works with (the recent-files
// list). GUI thread.
class RecentFilesSink
{
public:
    virtual ~RecentFilesSink() = default;
    // An opened file: added, or moved to the front with a new time.
    virtual void touch(const QString& path) = 0;
    virtual void add(const QString& path) = 0;
    virtual void removeFile(const QString& path) = 0;
};
