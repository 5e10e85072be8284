#pragma once

#include "ToolKit.h"

#include <QStringList>
#include <QTextStream>

// kivo-tool engine read and engine open (EngineDocumentCommands.cpp).
int runEngineRead(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
int runEngineOpen(ToolKit::Kind kit, const QStringList& args, QTextStream& out);

// kivo-tool engine live (EngineLiveCommand.cpp) and engine state (EngineStateCommand.cpp).
int runEngineLive(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
int runEngineState(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
