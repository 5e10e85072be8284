#pragma once

#include "ToolKit.h"

#include <QStringList>
#include <QTextStream>

// kivo-tool engine import <firmware file or folder>... (EngineImportCommand.cpp):
// the engine's firmware import in command-line mode; no chair is needed.
int runEngineImport(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
