// kivo-tool engine live: live update after a read of the chair.
#include "EngineDocumentCommands.h"
#include "ToolCommand.h"

int runEngineLive(ToolKit::Kind, const QStringList&, QTextStream&)
{
    throw ToolUsageError(QStringLiteral("engine live is not available yet"));
}
