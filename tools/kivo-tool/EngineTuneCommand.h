#pragma once

#include "ToolKit.h"

#include <QStringList>
#include <QTextStream>

// kivo-tool engine tune <address> alc|gyro|joystick [--node <id>]|sip-and-puff
// [--profile <p>] [--for <seconds>] [--commit] (EngineTuneCommand.cpp).
int runEngineTune(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
