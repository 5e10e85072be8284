#pragma once

#include <QString>
#include <QStringList>

// The terminal side of kivo-tool, decided in one place for every group: how
// much of the program's own logging reaches stderr, the one form of an error
// line, and the status line that progress rewrites.
//
// Without -v/--verbose no message of the logging categories reaches the
// terminal (a fatal one still does): debug and info categories are switched
// off where they are made, and the handler drops the rest. With it every
// category's debug lines come through (Qt's own qt.* debug stays at Qt's
// default), handed on to the handler installed before (the BlueZ probe
// filter, which drops its one warning and lets Qt print the rest). A log
// file's handler that a command starts is installed over this one and sets
// its own rules, so the file still gets what its settings say.
//
// Thread affinity: install() and takeVerbose() on the main thread before a
// command runs; everything else may be called from any thread (the engine and
// the link's worker report progress from their own). One mutex orders the
// writes to stderr.
namespace ToolConsole {

// Takes "-v" and "--verbose" out of args; true when one was there.
bool takeVerbose(QStringList& args);
void install(bool verbose);
bool isVerbose();

// The text with control characters shown as escapes (\n, \t, \r, \e as \x1B,
// other C0 and C1 codes and DEL as \xNN): what a file or an argument holds
// reaches the terminal as text, never as a command to it.
QString escaped(const QString& text);

// "kivo-tool <group>: <message>" on stderr, escaped, on a line of its own.
void printError(const QString& group, const QString& message);
// A line of the tool's own on stderr (a summary line), escaped.
void printLine(const QString& line);

// Whether stderr is a terminal (the status line is rewritten in place there).
bool stderrIsTerminal();
// On a terminal rewrites the one status line; elsewhere prints it as a line.
void showStatus(const QString& line);
// Ends a status line shown on a terminal (the next output starts on a line of its own).
void endStatus();

} // namespace ToolConsole
