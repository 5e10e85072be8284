#pragma once

#include "comms/messages/ByteVector.h"

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <stdexcept>
#include <vector>

// A command group of kivo-tool ("timestamp", "version", ...). Each group lives
// in its own source file and registers itself with a static ToolCommandRegistration.
//
// The exit codes of every group:
//   0  the work was done (a question answered, a file written, a task ended well);
//   1  the work was understood and failed: a file that cannot be read, written
//      or decoded, a chair that does not answer, a task that ends with an error;
//   2  the command line is wrong: an unknown group, action or option, a missing
//      or extra argument, or a value the command cannot take (not a number, out
//      of range, a malformed table, an unknown name).
// Errors go to stderr as one line (ToolConsole::printError), results to stdout.
struct ToolCommand
{
    QString name;
    QString usage; // one line per form, without the program name
    // Runs with the arguments after the group name; returns the exit code.
    std::function<int(const QStringList& args, QTextStream& out)> run;
    // What "<group> --help" explains after the forms: each action, what its
    // arguments take, an example; empty lines allowed.
    QString help = QString();
    // What the program knows at run time and the help lists (the statistics
    // groups, the reply types decoded, ...); asked only when help is printed.
    std::function<QString()> details = {};
};

// Thrown by a command for a bad argument: one line on stderr, exit code 2.
class ToolUsageError : public std::runtime_error
{
public:
    explicit ToolUsageError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// Thrown by a command whose work failed: one line on stderr, exit code 1.
class ToolFailure : public std::runtime_error
{
public:
    explicit ToolFailure(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

class ToolCommandRegistry
{
public:
    static void add(ToolCommand command);
    static const std::vector<ToolCommand>& commands();
    static const ToolCommand* find(const QString& name);
};

struct ToolCommandRegistration
{
    explicit ToolCommandRegistration(ToolCommand command) { ToolCommandRegistry::add(std::move(command)); }
};

// Helpers shared by the commands.
namespace ToolArgs {
// The argument at index, or a usage error naming what is missing.
QString at(const QStringList& args, int index, const char* what);
// Hex text (blanks allowed) as bytes, or a usage error.
QByteArray hex(const QString& text, const char* what);
KivoComms::ByteVector hexBytes(const QString& text, const char* what);
// A NAPI table given as hex (see NapiTableData.h): its bytes, or a usage error
// when they are not a well-formed table.
QByteArray napiTable(const QString& text);
// A Bluetooth address ("AA:BB:CC:DD:EE:FF", any case) in its written form,
// or a usage error.
QString bluetoothAddress(const QString& text);
// A decimal (or 0x-hex) whole number from minimum to maximum, or a usage error
// naming what it should be; nothing wraps or overflows.
qint64 number(const QString& text, const char* what, qint64 minimum, qint64 maximum);
// A usage error when output names one of inputs (by canonical path): a
// writer never replaces a file it reads.
void distinctOutput(const QString& output, const QStringList& inputs);
// A failure naming the file when it is missing or not a regular file; asked
// before a reader opens it, so that a FIFO or a device never holds the tool.
void regularFile(const QString& path);
} // namespace ToolArgs

// A count with its noun in the right number: "1 edit", "2 edits".
QString counted(qint64 count, const char* one, const char* many);

// Bytes as the commands print them: "01 02 FF".
QString hexText(const KivoComms::ByteVector& bytes);
