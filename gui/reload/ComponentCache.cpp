#include "gui/reload/ComponentCache.h"

ComponentCache::ComponentCache(QObject* parent)
    : QObject(parent)
{
}

void ComponentCache::clear()
{
    // Resources do not change while the program runs: nothing is cached
    // from disk that could be stale.
}
