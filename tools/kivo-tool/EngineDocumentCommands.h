#pragma once

#include "ToolKit.h"

#include "simulator/ChairProfile.h"

#include <QStringList>
#include <QTextStream>
#include <QVariantList>

#include <functional>

class EngineMachine;
class KivoEngine;

// The chair profile of --profile (the sample chair for none); a usage error
// for a file that is not one.
KivoChairSim::ChairProfile chairProfileFromFile(const QString& path);

// Runs the task by name as the GUI queues it; when it finished, then runs
// after on the engine thread with its outcome and the handle of the document
// it made (0 for none). A failed task gets its sentence first (failing names
// what failed). The exit code is 0 when the task and after both succeeded.
int runDocumentTask(EngineMachine& machine, const QString& task, const QVariantList& arguments,
                    const QString& failing, std::function<bool(KivoEngine&, bool ok, uint handle)> after,
                    QTextStream& out);

// kivo-tool engine read and engine open (EngineDocumentCommands.cpp).
int runEngineRead(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
int runEngineOpen(ToolKit::Kind kit, const QStringList& args, QTextStream& out);

// kivo-tool engine live (EngineLiveCommand.cpp) and engine state (EngineStateCommand.cpp).
int runEngineLive(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
int runEngineState(ToolKit::Kind kit, const QStringList& args, QTextStream& out);
