// kivo-tool engine state: the global state the views bind to, after a read of
// the chair and before the link is closed, one "name value" line each on
// stdout (an empty text as "-"); the chair and its state on stderr.
#include "EngineDocumentCommands.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "engine/state/GlobalState.h"

#include "KivoCommon/system/System.h"

namespace {

struct Options
{
    QString address;
    QString profile;
};

Options parse(const QStringList& args)
{
    Options options;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--profile"))
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        else if (arg.startsWith(QLatin1String("--")) || !options.address.isEmpty())
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        else
            options.address = ToolArgs::bluetoothAddress(arg);
    }
    if (options.address.isEmpty())
        throw ToolUsageError(QStringLiteral("missing chair address"));
    return options;
}

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString text(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("-") : value;
}

void printState(const GlobalState& global, const std::shared_ptr<Kivo::System>& remote, QTextStream& out)
{
    const std::pair<const char*, QString> lines[] = {
        {"state", QString::number(global.state())},
        {"connected", flag(global.connected())},
        {"accessLevel", QString::number(global.accessLevel())},
        {"highestAccessLevel", QString::number(global.highestAccessLevel())},
        {"kskName", text(global.kskName())},
        {"remoteDocument", QString::number(remote ? remote->handle() : 0)},
        {"hasKSKUpgrade", flag(global.hasKSKUpgrade())},
        {"writeEnabled", flag(global.writeEnabled())},
        {"inInterrupt", flag(global.inInterrupt())},
        {"foundRadio", flag(global.foundRadio())},
        {"btStack", text(global.btStack())},
        {"qdxVersion", text(global.qdxVersion())},
        {"oemVersion", text(global.oemVersion())},
    };
    for (const auto& [name, value] : lines)
        out << name << ' ' << value << '\n';
    out.flush();
}

} // namespace

int runEngineState(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args);
    EngineMachine machine(kit, chairProfileFromFile(options.profile));
    QtBluetoothWCLTask* radio = machine.radioTask();
    const QString address = options.address;
    return runChairRead(
        machine, address,
        [radio, address, &out](KivoEngine& engine, bool, const std::shared_ptr<Kivo::System>& remote) {
            if (!remote)
                return false;
            // Made here, on the engine thread, for the one look: what the
            // views would see once the engine's last report arrived.
            GlobalState global(&engine, radio);
            global.refreshRadio();
            printState(global, remote, out);
            ToolConsole::printLine(QStringLiteral("chair: %1 at %2, state %3")
                                       .arg(remote->name(), address)
                                       .arg(global.state()));
            return true;
        },
        out);
}
