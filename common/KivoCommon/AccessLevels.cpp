#include "KivoCommon/AccessLevels.h"

AccessLevels* AccessLevels::instance()
{
    static AccessLevels levels;
    return &levels;
}

AccessLevels::AccessLevels()
{
    // Receivers on other threads get the signal queued, also when connected by
    // the signal's text.
    qRegisterMetaType<AccessLevels::UserAccessLevel>();
    qRegisterMetaType<AccessLevels::UserAccessLevel>("AccessLevels::UserAccessLevel");
}

AccessLevels::UserAccessLevel AccessLevels::currentAccessLevel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<UserAccessLevel>(m_levels.current());
}

AccessLevels::UserAccessLevel AccessLevels::highestAccessLevel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<UserAccessLevel>(m_levels.key);
}

template <typename Change>
bool AccessLevels::update(Change change)
{
    bool moved = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int keyBefore = m_levels.key;
        const int currentBefore = m_levels.current();
        if (!change(m_levels))
            return false;
        moved = m_levels.key != keyBefore || m_levels.current() != currentBefore;
    }
    // Emitted outside the lock: a direct slot may read the levels. The level
    // is read afresh so that, when two threads change it at once, the last
    // signal a receiver sees carries the final level.
    if (moved)
        emit currentAccessLevelChanged(currentAccessLevel());
    return true;
}

AccessLevels::UserAccessLevel AccessLevels::keyAccessLevel(int level)
{
    switch (level) {
    case Enums::AccessLevel_Any:
    case Enums::AccessLevel_Factory:
    case Enums::AccessLevel_Dealer:
    case Enums::AccessLevel_OEM:
    case Enums::AccessLevel_HVREngineering:
        return static_cast<UserAccessLevel>(level);
    default:
        // A certificate cannot grant anything else.
        return Enums::AccessLevel_Any;
    }
}

void AccessLevels::setKeyAccessLevel(int level)
{
    level = keyAccessLevel(level);
    update([level](Levels& levels) {
        levels.key = level;
        return true;
    });
}

void AccessLevels::setKeyAccessLevelUnchecked(int level)
{
    update([level](Levels& levels) {
        levels.key = level;
        return true;
    });
}

void AccessLevels::clearKeyAccessLevel()
{
    update([](Levels& levels) {
        levels.key = Enums::AccessLevel_Any;
        return true;
    });
}

bool AccessLevels::setTemporaryAccessLevel(int level)
{
    return update([level](Levels& levels) {
        if (level > levels.key)
            return false;
        if (level == levels.key)
            levels.temporary.reset();
        else
            levels.temporary = level;
        return true;
    });
}
