// kivo-tool engine state: the global state after a read of the chair.
#include "EngineDocumentCommands.h"
#include "ToolCommand.h"

int runEngineState(ToolKit::Kind, const QStringList&, QTextStream&)
{
    throw ToolUsageError(QStringLiteral("engine state is not available yet"));
}
