#pragma once

#include "engine/core/KivoEngine.h"

#include <QString>

namespace Kivo {
class System;
}

// The plain-text dump of one document that KivoEngine::show writes: every
// section an empty line, its title and an underline, then one line per
// entry; the parameter-id lines after the sections. Reads the document's
// snapshots; the invalid-parameters section validates each parameter again
// (which stores its validity). Stateless; call on the thread that owns the
// document's parameter set (the engine's).
class SystemTextDump
{
public:
    static QString text(const Kivo::System& system, const KivoEngine::ShowOptions& options);
};
