// kivo-tool channels: the channel lookups of the metadata database.
//   channels [--db <file>] instance <prefix>              the control-I/O channel at a prefix
//   channels [--db <file>] vio <input|output> <id>        the channel and base id of a virtual id
//   channels [--db <file>] level <base id> <prefix> [virtual]   channel access level of a parameter
//   channels [--db <file>] name <reason> <prefix>         the channel's display name
//   channels [--db <file>] variant <reason> <variant index> [module key]   prefixes of a variant
//   channels [--db <file>] reasons <napi table hex>       the channels a NAPI table lets the user add
// Without --db the program's copy is read.
#include "ToolCommand.h"

#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/ProgramFolder.h"

#include <QFileInfo>
#include <QLocale>

#include <optional>

namespace {

using Kivo::ControlIO::VirtualId;

uint32_t number(const QStringList& args, int index, const char* what, uint32_t maximum)
{
    const QString text = ToolArgs::at(args, index, what);
    bool ok = false;
    const uint32_t value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                                       : text.toUInt(&ok, 10);
    if (!ok || value > maximum)
        throw ToolUsageError(QStringLiteral("not a %1: %2").arg(QLatin1String(what), text));
    return value;
}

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
    printInstance(qdx.channelInstance(uint8_t(number(args, 0, "prefix", 255))), out);
    return 0;
}

int vio(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QString role = ToolArgs::at(args, 0, "role (input or output)");
    if (role != QLatin1String("input") && role != QLatin1String("output"))
        throw ToolUsageError(QStringLiteral("not a role: %1").arg(role));
    const VirtualId id(role == QLatin1String("input") ? Kivo::ControlIO::VIDRole_Input
                                                      : Kivo::ControlIO::VIDRole_Output,
                       uint16_t(number(args, 1, "virtual id", 0xFFFF)));
    out << "channel: ";
    printInstance(qdx.virtualIoChannel(id), out);
    out << "base id: " << qdx.virtualIoBaseId(id) << "\n";
    return 0;
}

int level(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const uint32_t baseId = number(args, 0, "base id", 0xFFFFFF);
    const uint8_t prefix = uint8_t(number(args, 1, "prefix", 255));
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
    out << qdx.channelName(int32_t(number(args, 0, "reason", 255)), uint8_t(number(args, 1, "prefix", 255))) << "\n";
    return 0;
}

int variant(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const int32_t reason = int32_t(number(args, 0, "reason", 255));
    const uint16_t index = uint16_t(number(args, 1, "variant index", 0xFFFF));
    const std::vector<uint8_t> prefixes =
        args.size() > 2 ? qdx.channelPrefixesForVariantAndModuleKey(reason, index,
                                                                    uint8_t(number(args, 2, "module key", 255)))
                        : qdx.channelPrefixesForVariant(reason, index);
    out << prefixesText(prefixes) << "\n";
    return 0;
}

int reasons(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QByteArray table = ToolArgs::hex(ToolArgs::at(args, 0, "NAPI table hex"), "NAPI table hex");
    for (const KivoQDX::NapiChannelReason& reason : qdx.napiChannelReasons(table))
        out << "reason " << reason.channelReasonId << " napi " << reason.napiName << "." << reason.napiVersion
            << " max " << reason.maxCount << " access " << reason.accessLevel << " order " << reason.sortOrder << " "
            << reason.menuTextId << "\n";
    return 0;
}

struct Action
{
    const char* name;
    int (*handler)(KivoQDX&, const QStringList&, QTextStream&);
    int maxArguments;
};

const Action actions[] = {
    {"instance", &instance, 1}, {"vio", &vio, 2},         {"level", &level, 3},
    {"name", &name, 2},         {"variant", &variant, 3}, {"reasons", &reasons, 1},
};

int run(const QStringList& arguments, QTextStream& out)
{
    QStringList args = arguments;
    QString database;
    if (!args.isEmpty() && args.first() == QLatin1String("--db")) {
        database = QFileInfo(ToolArgs::at(args, 1, "database file")).absoluteFilePath();
        args = args.mid(2);
    }
    const QString wanted = ToolArgs::at(args, 0, "action (instance, vio, level, name, variant, reasons)");
    const Action* action = nullptr;
    for (const Action& candidate : actions) {
        if (wanted == QLatin1String(candidate.name))
            action = &candidate;
    }
    if (!action)
        throw ToolUsageError(QStringLiteral("unknown action: %1").arg(wanted));
    const QStringList rest = args.mid(1);
    if (rest.size() > action->maxArguments)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(rest.at(action->maxArguments)));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    KivoQDX qdx(database.isEmpty() ? qdxProgramCopyPath() : database);
    if (!qdx.isOpen()) {
        QTextStream(stderr) << "kivo-tool channels: cannot open the metadata database " << qdx.databasePath() << "\n";
        return 1;
    }
    return action->handler(qdx, rest, out);
}

const ToolCommandRegistration registration({
    QStringLiteral("channels"),
    QStringLiteral("channels [--db <file>] instance <prefix>\n"
                   "channels [--db <file>] vio <input|output> <id>\n"
                   "channels [--db <file>] level <base id> <prefix> [virtual]\n"
                   "channels [--db <file>] name <reason> <prefix>\n"
                   "channels [--db <file>] variant <reason> <variant index> [module key]\n"
                   "channels [--db <file>] reasons <napi table hex>"),
    run,
});

} // namespace
