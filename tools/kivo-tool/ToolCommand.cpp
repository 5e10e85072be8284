/*
 * Keeps the list of command groups and turns command-line text into checked values. Groups add
 * themselves through static registration objects, and lookups by name read that same list later.
 * The argument helpers either return a usable value or throw: ToolUsageError for a bad argument,
 * ToolFailure for a file that cannot be read. hexBytes and napiTable build on hex, so they accept
 * the same spellings.
 */
#include "ToolCommand.h"

#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/files/FileChecks.h"

#include <QBluetoothAddress>
#include <QRegularExpression>

namespace {
// The vector is created on the first call. Registration objects in other source files may be
// constructed in any order, and this way the list exists for whichever comes first.
std::vector<ToolCommand>& registry()
{
    static std::vector<ToolCommand> commands;
    return commands;
}
} // namespace

void ToolCommandRegistry::add(ToolCommand command)
{
    registry().push_back(std::move(command));
}

const std::vector<ToolCommand>& ToolCommandRegistry::commands()
{
    return registry();
}

// Null for an unknown name; with two groups of one name, the first registered wins. The pointer
// goes into the vector, so a later add can invalidate it.
const ToolCommand* ToolCommandRegistry::find(const QString& name)
{
    for (const ToolCommand& command : registry())
        if (command.name == name)
            return &command;
    return nullptr;
}

namespace ToolArgs {

QString at(const QStringList& args, int index, const char* what)
{
    if (index < 0 || index >= args.size())
        throw ToolUsageError(QStringLiteral("missing %1").arg(QLatin1String(what)));
    return args.at(index);
}

QString bluetoothAddress(const QString& text)
{
    const QBluetoothAddress address(text);
    if (address.isNull())
        throw ToolUsageError(QStringLiteral("not a Bluetooth address: %1").arg(text));
    return address.toString();
}

QByteArray hex(const QString& text, const char* what)
{
    QString digits = text;
    // Blanks and colons go before the prefix is looked for, so " 0x01:02" gives the bytes 01 02.
    // Empty text passes and gives no bytes.
    digits.remove(QRegularExpression(QStringLiteral("[\\s:]")));
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]*$"));
    // Checked here because QByteArray::fromHex skips characters that are not hex digits instead of
    // reporting them.
    if (digits.size() % 2 != 0 || !hexDigits.match(digits).hasMatch())
        throw ToolUsageError(QStringLiteral("%1 is not hex bytes: %2").arg(QLatin1String(what), text));
    return QByteArray::fromHex(digits.toLatin1());
}

KivoComms::ByteVector hexBytes(const QString& text, const char* what)
{
    const QByteArray bytes = hex(text, what);
    return KivoComms::ByteVector(bytes.begin(), bytes.end());
}

QByteArray napiTable(const QString& text)
{
    const QByteArray bytes = hex(text, "NAPI table hex");
    if (!KivoComms::Blobs::NapiTableData::decode(bytes))
        throw ToolUsageError(QStringLiteral("not a NAPI table (format byte, vector count, then per vector its "
                                            "length n and n name/version byte pairs): %1")
                                 .arg(text));
    return bytes;
}

qint64 number(const QString& text, const char* what, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    // The base is fixed, so "010" is ten and not octal. Text too large for 64 bits clears ok and
    // is refused like any other non-number.
    const qint64 value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                                     : text.toLongLong(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        throw ToolUsageError(
            QStringLiteral("%1 takes %2 to %3: %4").arg(QLatin1String(what)).arg(minimum).arg(maximum).arg(text));
    return value;
}

void distinctOutput(const QString& output, const QStringList& inputs)
{
    const QString input = FileChecks::inputNamedBy(output, inputs);
    if (!input.isEmpty())
        throw ToolUsageError(QStringLiteral("the output %1 names the input file %2").arg(output, input));
}

void regularFile(const QString& path)
{
    const QString refusal = FileChecks::notReadable(path);
    if (!refusal.isEmpty())
        throw ToolFailure(refusal);
}

} // namespace ToolArgs

QString counted(qint64 count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString hexText(const KivoComms::ByteVector& bytes)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())).toHex(' ').toUpper());
}
