#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class Migration;

namespace Kivo {
class System;
}

// Which migrations a system may take: the offer for the user and the one
// migration to run. Below the OEM access level a system may not move past
// the OEM's highest configuration version for its system name; a set
// without a system name is offered nothing.
//
// Each asks every check of every migration (none stops at a refusal); the
// remote check is left out for a system opened from a file. Any thread: the
// checks only read.

// The targets that pass, oldest first. An empty maximum takes the OEM limit.
QStringList availableMigrations(const Kivo::System& system, const QString& maximum);
// The newest migration that passes, or null. The version limit applies
// whatever the access level when alwaysLimit is set.
const Migration* findMigrationForSystem(const Kivo::System& system, const QString& maximum, bool alwaysLimit);

// The same over another list of migrations, newest first (tests).
QStringList availableMigrations(const Kivo::System& system, const QString& maximum,
                                const std::vector<const Migration*>& registry);
const Migration* findMigrationForSystem(const Kivo::System& system, const QString& maximum, bool alwaysLimit,
                                        const std::vector<const Migration*>& registry);
