#include "KivoCommon/migration/MigrationRegistry.h"

#include "KivoCommon/migration/MR3xToMR34Migration.h"
#include "KivoCommon/migration/MR42Or43Or50Or51Or5110ToMR60Migration.h"
#include "KivoCommon/migration/MR42Or43Or50Or51ToMR5110Migration.h"
#include "KivoCommon/migration/MR42Or43Or50ToMR51Migration.h"
#include "KivoCommon/migration/MR42Or43ToMR50Migration.h"
#include "KivoCommon/migration/MR42ToMR43Migration.h"
#include "KivoCommon/migration/MR61Migration.h"
#include "KivoCommon/migration/MR62Migration.h"
#include "KivoCommon/migration/MR63Migration.h"
#include "KivoCommon/migration/MR70Migration.h"
#include "KivoCommon/migration/MR71Migration.h"
#include "KivoCommon/migration/MR72Migration.h"

namespace {

// Made on first use (thread-safe), so no start-up order can see them half made.
struct Instances
{
    const Kivo::MR72Migration mr72{QStringLiteral("7.2")};
    const Kivo::MR71Migration mr71{QStringLiteral("7.1")};
    const Kivo::MR70Migration mr70{QStringLiteral("7.0")};
    const Kivo::MR63Migration mr63{QStringLiteral("6.3")};
    const Kivo::MR62Migration mr62{QStringLiteral("6.2")};
    const Kivo::MR61Migration mr61{QStringLiteral("6.1")};
    const Kivo::MR42Or43Or50Or51Or5110ToMR60Migration mr60{QStringLiteral("6.0")};
    const Kivo::MR42Or43Or50Or51ToMR5110Migration mr5110{QStringLiteral("5.1.10")};
    const Kivo::MR42Or43Or50ToMR51Migration mr51{QStringLiteral("5.1")};
    const Kivo::MR42Or43ToMR50Migration mr50{QStringLiteral("5.0")};
    const Kivo::MR42ToMR43Migration mr43{QStringLiteral("4.3")};
    const Kivo::MR3xToMR34Migration mr34{QStringLiteral("3.4")};
    const std::vector<const Migration*> registry{&mr72, &mr71, &mr70, &mr63,
                                                 &mr62, &mr61, &mr60, &mr5110, &mr51, &mr50, &mr43, &mr34};
};

} // namespace

const std::vector<const Migration*>& migrationRegistry()
{
    static const Instances instances;
    return instances.registry;
}
