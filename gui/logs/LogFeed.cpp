/*
 * Defines the constructor and destructor of the abstract feed base.
 */
#include "gui/logs/LogFeed.h"

LogFeed::LogFeed(QObject* parent)
    : QObject(parent)
{
}

LogFeed::~LogFeed() = default;
