#pragma once

#include <QString>
#include <QTextStream>

struct ToolCommand;

// The help kivo-tool prints: the overview of every group ("kivo-tool --help")
// and one group's forms with its explanation ("kivo-tool <group> --help"),
// both ending with what holds for every group (the verbose option, the exit
// codes, where settings, logs and exports go).
//
// In a group's help text "%CHAIR%" stands for the simulated chair's address and
// "%SAMPLE%" for the sample configuration image of the build, so the examples
// run as printed, and "%NAPITABLE%" (a line of its own) for what a NAPI table
// given as hex is. Reentrant.
namespace ToolHelp {

void printOverview(QTextStream& out);
void printGroup(QTextStream& out, const ToolCommand& command);
// One action's help ("kivo-tool <group> <action> --help"): the group's forms
// of that action and the entry of its explanation that names it, then what
// holds for every group; false, with nothing printed, when no form names it.
bool printAction(QTextStream& out, const ToolCommand& command, const QString& action);
// The help text with the placeholders filled in.
QString expanded(const QString& text);

} // namespace ToolHelp
