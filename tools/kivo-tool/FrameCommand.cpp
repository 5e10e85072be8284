// kivo-tool frame: builds and parses chair link frames.
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "comms/messages/MessageCatalogue.h"
#include "comms/messages/RawPacket.h"

namespace {

using KivoComms::ByteVector;
using KivoComms::RawPacket;

uint8_t typeArgument(const QString& text)
{
    const ByteVector bytes = ToolArgs::hexBytes(text, "type");
    if (bytes.size() != 1)
        throw ToolUsageError(QStringLiteral("type must be one byte: %1").arg(text));
    if (bytes[0] == RawPacket::Flag || bytes[0] == RawPacket::Escape)
        throw ToolUsageError(QStringLiteral("type %1 is a frame flag or escape byte").arg(hexText(bytes)));
    return bytes[0];
}

void expectArguments(const QStringList& args, int most)
{
    if (args.size() > most)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(most)));
}

int encode(const QStringList& args, QTextStream& out)
{
    expectArguments(args, 3);
    const uint8_t type = typeArgument(ToolArgs::at(args, 1, "type"));
    const ByteVector payload = args.size() > 2 ? ToolArgs::hexBytes(args.at(2), "payload") : ByteVector();
    out << hexText(RawPacket(type, payload).serialise()) << "\n";
    return 0;
}

QString typeText(uint8_t type)
{
    const QString hex = hexText({type});
    const char* name = KivoComms::messageKindName(type);
    return *name ? hex + QLatin1Char(' ') + QLatin1String(name) : hex;
}

QString crcText(const RawPacket& frame)
{
    if (frame.crc().empty())
        return QStringLiteral("none");
    const QString received = hexText(frame.crc());
    switch (frame.status()) {
    case RawPacket::Ok:
        return received + QStringLiteral(" ok");
    case RawPacket::CrcMismatch:
        return received + QStringLiteral(" mismatch, computed ") + hexText(frame.computeCrc());
    default:
        return received + QStringLiteral(" not checked");
    }
}

int decode(const QStringList& args, QTextStream& out)
{
    expectArguments(args, 2);
    const RawPacket frame(ToolArgs::hexBytes(ToolArgs::at(args, 1, "wire bytes"), "wire bytes"));
    const RawPacket::Status status = frame.status();
    out << "status: " << int(status) << " " << RawPacket::statusName(status) << "\n";
    switch (status) {
    case RawPacket::Ok:
    case RawPacket::LengthMismatch:
    case RawPacket::CrcMismatch:
        out << "type: " << typeText(frame.type()) << "\n";
        out << "length: " << frame.length();
        if (frame.length() != frame.payload().size())
            out << " (payload " << frame.payload().size() << " bytes)";
        out << "\n";
        out << "payload:" << (frame.payload().empty() ? QString() : QLatin1Char(' ') + hexText(frame.payload()))
            << "\n";
        out << "crc: " << crcText(frame) << "\n";
        break;
    case RawPacket::BadEscape:
        out << "type: " << typeText(frame.type()) << "\n";
        break;
    case RawPacket::Incomplete:
        out << "pending: " << frame.pending().size() << " bytes\n";
        break;
    case RawPacket::NoFrame:
        break;
    }
    out << "text: " << QString::fromStdString(frame.toString()) << "\n";
    if (status == RawPacket::Ok)
        return 0;
    // The fields above are the answer; the line says why it is no frame.
    out.flush();
    ToolConsole::printError(QStringLiteral("frame"),
                            QStringLiteral("not a complete, sound frame: %1").arg(QLatin1String(RawPacket::statusName(status))));
    return 1;
}

int run(const QStringList& args, QTextStream& out)
{
    const QString action = ToolArgs::at(args, 0, "action (encode or decode)");
    if (action == QLatin1String("encode"))
        return encode(args, out);
    if (action == QLatin1String("decode"))
        return decode(args, out);
    throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
}

const char* const kHelp = R"help(Builds and parses chair link frames.
  encode <type hex> [<payload hex>]   the wire bytes of a frame
  decode <wire hex>                   status, fields, CRC check and the frame as
                                      text; exit 1 (with a line saying why) when
                                      the bytes are no complete, sound frame
Example:
  kivo-tool frame decode "F0 10 00 00 5E ED BB 61 F0"
)help";

const ToolCommandRegistration registration({
    QStringLiteral("frame"),
    QStringLiteral("frame encode <type hex> [<payload hex>]\nframe decode <wire hex>"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
