// kivo-tool aes-chain: the AES-256 block chain that opens access certificates.
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"

#include "KivoCommon/AesChain.h"

#include <QRegularExpression>

namespace {

struct Arguments
{
    QString keyHex;
    QString ivHex;
    QString data;
    bool haveData = false;
};

Arguments parse(const QStringList& args)
{
    Arguments parsed;
    bool haveKey = false;
    bool haveIv = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--key")) {
            parsed.keyHex = ToolArgs::at(args, ++i, "value of --key");
            haveKey = true;
        } else if (arg == QLatin1String("--iv")) {
            parsed.ivHex = ToolArgs::at(args, ++i, "value of --iv");
            haveIv = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            throw ToolUsageError(QStringLiteral("unknown option: %1").arg(arg));
        } else if (parsed.haveData) {
            throw ToolUsageError(QStringLiteral("one hex data argument only, extra: %1").arg(arg));
        } else {
            parsed.data = arg;
            parsed.haveData = true;
        }
    }
    if (!haveKey)
        throw ToolUsageError(QStringLiteral("missing --key"));
    if (!haveIv)
        throw ToolUsageError(QStringLiteral("missing --iv"));
    if (!parsed.haveData)
        throw ToolUsageError(QStringLiteral("missing hex data"));
    return parsed;
}

int run(const QStringList& args, QTextStream& out)
{
    const Arguments parsed = parse(args);
    static const QRegularExpression keyDigits(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    static const QRegularExpression ivDigits(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    if (!keyDigits.match(parsed.keyHex).hasMatch())
        throw ToolUsageError(QStringLiteral("--key needs exactly 64 hex digits"));
    if (!ivDigits.match(parsed.ivHex).hasMatch())
        throw ToolUsageError(QStringLiteral("--iv needs exactly 32 hex digits"));
    const std::optional<CertificateCipherKey> key = CertificateCipherKey::fromHex(parsed.keyHex, parsed.ivHex);
    if (!key)
        throw ToolUsageError(QStringLiteral("unusable key"));

    QByteArray data = ToolArgs::hex(parsed.data, "data");
    if (data.size() % 16 != 0)
        throw ToolUsageError(QStringLiteral("data must be whole 16-byte blocks, got %1 bytes").arg(data.size()));

    auto* bytes = reinterpret_cast<uint8_t*>(data.data());
    if (!aes256ChainEncrypt(*key, bytes, std::size_t(data.size()), bytes))
        throw ToolUsageError(QStringLiteral("could not run the chain"));
    out << QString::fromLatin1(data.toHex().toUpper()) << "\n";
    return 0;
}

const char* const kHelp = R"help(The AES-256 block chain that opens access certificates.
  --key <64 hex digits>   the 32-byte key (never echoed, not even in an error)
  --iv <32 hex digits>    the 16-byte starting block
  <hex data>              whole 16-byte blocks; prints the chained output as hex, one line
Example:
  kivo-tool aes-chain --key 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f --iv 00000000000000000000000000000000 00112233445566778899aabbccddeeff
)help";

const ToolCommandRegistration registration({
    QStringLiteral("aes-chain"),
    QStringLiteral("aes-chain --key <64 hex digits> --iv <32 hex digits> <hex data, whole 16-byte blocks>"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
