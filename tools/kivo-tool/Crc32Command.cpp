// kivo-tool crc32: the chair protocol's word-wise CRC-32 of some bytes.
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"

#include "comms/messages/Crc32.h"

namespace {

uint32_t seedArgument(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || digits.isEmpty() || digits.size() > 8)
        throw ToolUsageError(QStringLiteral("seed is not a 32-bit hex number: %1").arg(text));
    return value;
}

int run(const QStringList& args, QTextStream& out)
{
    if (args.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(2)));
    const QByteArray data = ToolArgs::hex(ToolArgs::at(args, 0, "hex bytes"), "data");
    const uint32_t seed = args.size() > 1 ? seedArgument(args.at(1)) : 0;
    const uint32_t crc = KivoComms::crc32(reinterpret_cast<const uint8_t*>(data.constData()),
                                          static_cast<std::size_t>(data.size()), seed);
    out << QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper() << "\n";
    return 0;
}

const char* const kHelp = R"help(The chair protocol's word-wise CRC-32 of some bytes.
  <hex> [<seed word hex>]   prints 8 hex digits. Seed 0 (the default) is the
                            firmware checksum; a frame's CRC uses its header
                            word as the seed.
Example:
  kivo-tool crc32 "10 00 00"
)help";

const ToolCommandRegistration registration({
    QStringLiteral("crc32"),
    QStringLiteral("crc32 <hex> [<seed word hex>]"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
