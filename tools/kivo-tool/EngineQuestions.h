#pragma once

#include <QString>
#include <QStringList>

class KivoEngine;

// Who answers the engine's questions in a run of an engine command. By
// default the engine stays in command-line mode, where each question takes
// its default answer, the one that changes nothing (No, Cancel); a task
// that a question stopped so ends as cancelled (21), which the commands
// report as what was not done. With --yes the tool answers each question
// itself with the action's own button (the first option: Overwrite, Yes,
// Write, Convert ...), as a user at the window would, and shows the
// question and its answer on stderr.
namespace EngineQuestions {

// Takes "--yes" out of the arguments, for every engine made in this run.
void take(QStringList& args);
// Before the engine's thread starts: with --yes the engine leaves
// command-line mode and its questions and notices are answered here, on
// the engine's thread.
void attach(KivoEngine& engine);

// The line of a task that a question stopped: "<what>: <notDone> (answered
// no)", with the option that would have answered yes.
QString declinedSentence(const QString& what, const QString& notDone);

} // namespace EngineQuestions
