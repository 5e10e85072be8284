#pragma once

#include "EngineMachine.h"
#include "ToolKit.h"

#include "simulator/ChairProfile.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariantList>

#include <functional>
#include <memory>

class EngineMachine;
class KivoEngine;

namespace Kivo {
class System;
}

// kivo-tool engine read and engine open (EngineDocumentCommands.cpp).
int runEngineRead(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
int runEngineOpen(ToolKit::Kind kit, const QStringList& args, QTextStream& out);

// The simulated chair of a --profile file (a usage error when it is not
// one); the sample chair for an empty path.
KivoChairSim::ChairProfile chairProfileFromFile(const QString& path);

// Runs the task by name as the GUI queues it; when it finished, then runs
// after on the engine thread with its outcome and the handle of the document
// it made (0 for none). A failed task gets its sentence first (failing names
// what failed). The exit code is 0 when the task and after both succeeded.
int runDocumentTask(EngineMachine& machine, const QString& task, const QVariantList& arguments,
                    const QString& failing, std::function<bool(KivoEngine&, bool ok, uint handle)> after,
                    QTextStream& out);

// The read of engine read: connects to the chair at address and reads it;
// then after runs on the engine thread with the read's outcome and the
// chair's document (null when the read left none), and the link is closed.
// 0 when the read and after succeeded, otherwise 1 (the failure on stderr).
int runChairRead(EngineMachine& machine, const QString& address,
                 std::function<bool(KivoEngine&, bool ok, const std::shared_ptr<Kivo::System>&)> after,
                 QTextStream& out);

// kivo-tool engine live (EngineLiveCommand.cpp) and engine state (EngineStateCommand.cpp).
int runEngineLive(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
int runEngineState(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
