// kivo-tool channels: the channel lookups of the metadata database (without --db the program's
// copy).
// What each action does and takes is the group's help text (kHelp below).
#include "QdxToolActions.h"

#include "KivoCommon/qdx/KivoQDX.h"

#include <optional>

namespace {

using Kivo::ControlIO::VirtualId;

void printInstance(const std::optional<KivoQDX::ChannelInstance>& instance, QTextStream& out)
{
    if (!instance) {
        out << "no channel\n";
        return;
    }
    out << "reason " << instance->channelReasonId << " prefix " << int(instance->prefix) << " features 0x"
        << QString::number(instance->features, 16) << " parameters " << (instance->hasParameters ? "yes" : "no")
        << " access " << instance->accessLevel << "\n";
}

QString prefixesText(const std::vector<uint8_t>& prefixes)
{
    QStringList parts;
    for (uint8_t prefix : prefixes)
        parts.append(QString::number(prefix));
    return parts.join(QLatin1Char(' '));
}

int instance(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    printInstance(qdx.channelInstance(uint8_t(toolNumber(args, 0, "prefix", 255))), out);
    return 0;
}

int vio(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QString role = ToolArgs::at(args, 0, "role (input or output)");
    if (role != QLatin1String("input") && role != QLatin1String("output"))
        throw ToolUsageError(QStringLiteral("not a role: %1").arg(role));
    const VirtualId id(role == QLatin1String("input") ? Kivo::ControlIO::VIDRole_Input
                                                      : Kivo::ControlIO::VIDRole_Output,
                       uint16_t(toolNumber(args, 1, "virtual id", 0xFFFF)));
    out << "channel: ";
    printInstance(qdx.virtualIoChannel(id), out);
    out << "base id: " << qdx.virtualIoBaseId(id) << "\n";
    return 0;
}

int level(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const uint32_t baseId = toolNumber(args, 0, "base id", 0xFFFFFF);
    const uint8_t prefix = uint8_t(toolNumber(args, 1, "prefix", 255));
    bool isVirtual = false;
    if (args.size() > 2) {
        if (args.at(2) != QLatin1String("virtual"))
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(2)));
        isVirtual = true;
    }
    const std::optional<int32_t> access = qdx.parameterChannelAccessLevel(Kivo::PId(baseId, prefix, isVirtual));
    out << (access ? QString::number(*access) : QStringLiteral("none")) << "\n";
    return 0;
}

int name(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    out << qdx.channelName(int32_t(toolNumber(args, 0, "reason", 255)), uint8_t(toolNumber(args, 1, "prefix", 255))) << "\n";
    return 0;
}

int variant(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const int32_t reason = int32_t(toolNumber(args, 0, "reason", 255));
    const uint16_t index = uint16_t(toolNumber(args, 1, "variant index", 0xFFFF));
    const std::vector<uint8_t> prefixes =
        args.size() > 2 ? qdx.channelPrefixesForVariantAndModuleKey(reason, index,
                                                                    uint8_t(toolNumber(args, 2, "module key", 255)))
                        : qdx.channelPrefixesForVariant(reason, index);
    out << prefixesText(prefixes) << "\n";
    return 0;
}

int reasons(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QByteArray table = ToolArgs::napiTable(ToolArgs::at(args, 0, "NAPI table hex"));
    for (const KivoQDX::NapiChannelReason& reason : qdx.napiChannelReasons(table))
        out << "reason " << reason.channelReasonId << " napi " << reason.napiName << "." << reason.napiVersion
            << " max " << reason.maxCount << " access " << reason.accessLevel << " order " << reason.sortOrder << " "
            << qtTrId(reason.menuTextId) << "\n";
    return 0;
}

int run(const QStringList& arguments, QTextStream& out)
{
    return runQdxToolAction("channels",
                            {{"instance", &instance, 1},
                             {"vio", &vio, 2},
                             {"level", &level, 3},
                             {"name", &name, 2},
                             {"variant", &variant, 3},
                             {"reasons", &reasons, 1}},
                            arguments, out);
}

const char* const kHelp = R"help(The channel lookups of the metadata database (without --db the program's copy).
  instance <prefix>                 the control-I/O channel at a prefix: reason,
                                    features, parameters, access level
  vio <input|output> <id>           the channel and base id of a virtual id
  level <base id> <prefix> [virtual]
                                    the channel access level of a parameter
  name <reason> <prefix>            the channel's display name
  variant <reason> <variant index> [module key]
                                    the prefixes of a hardware variant's channels
  reasons <napi table hex>          the channel kinds that table lets the user add
Numbers are decimal or 0x-hex; a prefix is 0 to 255.
%NAPITABLE%
Example:
  kivo-tool channels reasons "01 01 06 01 01 05 01 07 01 08 01 09 01 0b 02"
)help";

const ToolCommandRegistration registration({
    QStringLiteral("channels"),
    QStringLiteral("channels [--db <file>] instance <prefix>\n"
                   "channels [--db <file>] vio <input|output> <id>\n"
                   "channels [--db <file>] level <base id> <prefix> [virtual]\n"
                   "channels [--db <file>] name <reason> <prefix>\n"
                   "channels [--db <file>] variant <reason> <variant index> [module key]\n"
                   "channels [--db <file>] reasons <napi table hex>"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
