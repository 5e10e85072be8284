#pragma once

#include "ToolKit.h"

#include <QStringList>
#include <QTextStream>

// kivo-tool engine show <address> [--nodes] [--params] [--slots] [--profile <p>]
// and engine bt-bench <address> [--size <bytes>] [--latency <ms>] [--count <n>]
// [--profile <p>] (EngineDumpCommand.cpp): after a connect that reads the
// chair, its text dump on stdout, or the benchmark's result line.
int runEngineDumpTask(ToolKit::Kind kit, const QStringList& args, QTextStream& out);

// Whether runEngineDumpTask takes the form.
bool isEngineDumpTask(const QString& form);
