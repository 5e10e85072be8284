#pragma once

#include "comms/messages/ByteVector.h"

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <stdexcept>
#include <vector>

// A command group of kivo-tool ("timestamp", "version", ...). Each group lives
// in its own source file and registers itself with a static ToolCommandRegistration.
struct ToolCommand
{
    QString name;
    QString usage; // one line per form, without the program name
    // Runs with the arguments after the group name; returns the exit code.
    std::function<int(const QStringList& args, QTextStream& out)> run;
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
} // namespace ToolArgs

// Bytes as the commands print them: "01 02 FF".
QString hexText(const KivoComms::ByteVector& bytes);
