#pragma once

#include "ToolKit.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// kivo-tool engine bundle-create <out.kcb> <file.kci>... [--firmware <file>...]
// and engine bundle-write <address> <file.kcb> [--profile <p>]
// (EngineBundleCommand.cpp): the engine's bundle creation and its one-step
// bundle write, which connects and reads the chair first.
int runEngineBundle(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
bool isEngineBundleForm(const QString& form);
