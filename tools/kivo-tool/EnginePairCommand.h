#pragma once

#include "ToolKit.h"

#include <QStringList>
#include <QTextStream>

// kivo-tool engine pair|unpair|reboot <address> [--profile <p>]
// (EnginePairCommand.cpp): pairing or unpairing the key at the address, or a
// connect that reads the chair followed by its reboot in the mode it is in.
int runEnginePairTask(ToolKit::Kind kit, const QStringList& args, QTextStream& out);

// Whether runEnginePairTask takes the form.
bool isEnginePairTask(const QString& form);
