#pragma once

#include <QStringList>
#include <QTextStream>

// kivo-tool engine read and engine open (EngineDocumentCommands.cpp).
int runEngineRead(const QStringList& args, QTextStream& out);
int runEngineOpen(const QStringList& args, QTextStream& out);
