#pragma once

#include "KivoCommon/Enums.h"

#include <QObject>

#include <mutex>
#include <optional>

// The user's access level, process-wide.
//
// Two levels decide it: the key level (from the connected access key's
// certificate, 0 without one) and an optional temporary "view as" level.
//   highest = the key level
//   current = the temporary level when it is set and lower than highest, else highest
// A temporary level outlives clearKeyAccessLevel() and applies again under the
// next key that is above it.
//
// Thread-safe: any thread may read or change the levels. currentAccessLevelChanged
// is emitted on the thread that made the change, after the lock is released,
// so slots may read the levels again; it is emitted when the current or the
// highest level changed, and carries the current level.
class AccessLevels : public QObject
{
    Q_OBJECT

public:
    // The access bits of Enums (AccessLevel_Any 0 ... AccessLevel_Undefined
    // 65536); an unscoped enum, so callers may compare levels as ints.
    using UserAccessLevel = Enums::Parameter_AccessLevel;

    // The one object, made on first use.
    static AccessLevels* instance();

    UserAccessLevel currentAccessLevel() const;
    UserAccessLevel highestAccessLevel() const;

    // The level a key's certificate can grant: 0, 8, 16, 32 and 64 stay, any
    // other value (32768 included) becomes 0.
    static UserAccessLevel keyAccessLevel(int level);

    // Keeps 0, 8, 16, 32 and 64; any other value (32768 included) becomes 0.
    void setKeyAccessLevel(int level);
    // Any level, also one no key grants (the Developer level): for the tests
    // of what only such a level may do. clearKeyAccessLevel ends it.
    void setKeyAccessLevelUnchecked(int level);
    void clearKeyAccessLevel();

    // Refused (false, nothing changes) when level is above the highest level.
    // A level equal to the highest clears the temporary level.
    bool setTemporaryAccessLevel(int level);

signals:
    void currentAccessLevelChanged(AccessLevels::UserAccessLevel level);

private:
    AccessLevels();

    struct Levels
    {
        int key = 0;
        std::optional<int> temporary;

        int current() const { return temporary && *temporary < key ? *temporary : key; }
    };

    // Applies change to the levels under the lock and emits when the current
    // or highest level moved. change returns false to refuse.
    template <typename Change>
    bool update(Change change);

    mutable std::mutex m_mutex;
    Levels m_levels;
};
