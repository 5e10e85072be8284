#pragma once

#include "ToolKit.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// kivo-tool engine save <address> <out.kci|out.csv> [--profile <p>] and
// engine export-csv <file.kci> <out.csv> (EngineSaveCommand.cpp): the
// engine's save of the chair's program (read first) and its CSV export of
// an image's parameters at the current access level.
int runEngineSave(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
bool isEngineSaveForm(const QString& form);
