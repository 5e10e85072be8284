#pragma once

#include "ToolKit.h"

#include <QStringList>
#include <QTextStream>

// kivo-tool engine write <address> <file.kci> [--profile <p>] [--key <k>] [--full] [--values]
// (EngineWriteCommand.cpp): the image's program written to the chair, read
// first as the write needs it.
int runEngineWrite(ToolKit::Kind kit, const QStringList& args, QTextStream& out);

// kivo-tool engine store|restore|delete <address> <slot> and
// engine clear-store|clear-log <address> [--profile <p>]: the chair's
// configuration and store tasks, after a connect that reads the chair.
int runEngineChairTask(ToolKit::Kind kit, const QStringList& args, QTextStream& out);

// Whether runEngineChairTask takes the form.
bool isEngineChairTask(const QString& form);
