#pragma once

#include "ToolKit.h"

#include <QStringList>
#include <QTextStream>

// kivo-tool engine read and engine open (EngineDocumentCommands.cpp).
int runEngineRead(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
int runEngineOpen(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
