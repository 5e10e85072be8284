#pragma once

#include <vector>

class Migration;

// The migrations the program offers, finds and runs, newest target first.
// The one instance of each lives for the whole process; the list never
// changes and any thread may read it.
const std::vector<const Migration*>& migrationRegistry();
