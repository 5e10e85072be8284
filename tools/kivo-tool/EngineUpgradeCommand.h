#pragma once

#include "ToolKit.h"

#include <QStringList>
#include <QTextStream>

// kivo-tool engine upgrade <address> [--profile <p>] (--all | --node <id>)
// [--firmware <folder>] | --file <image> | --folder <folder>
// (EngineUpgradeCommand.cpp): the chair read, its firmware brought up to
// date from the catalogue (or from the folder, for this run), or from one
// image file or a folder's files, and each module's application read back.
int runEngineUpgrade(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
