#pragma once

#include <memory>

class Migration;

namespace Kivo {

class ParameterSet;
class System;

// Runs a migration on a copy of the system's parameter set (with the set's
// written values, so the changes read as modified) and installs the copy
// only when the migration returns. A migration that throws leaves the
// system's set as it was; the exception reaches the caller. The copy's
// migrating flag is raised while the migration runs.
//
// Returns the installed set; null when the system has no set, the copy
// cannot be made or the migration left the copy without NAPI vectors
// (nothing changes then). Engine thread.
std::shared_ptr<ParameterSet> migrateSystemSet(System& system, const Migration& migration);

} // namespace Kivo
