// kivo-tool cio: the program's fixed control-I/O tables and virtual-id formulas.
// What each action does and takes is the group's help text (kHelp below).
#include "QdxToolActions.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "KivoCommon/kivoparams/items/InputMap.h"
#include "KivoCommon/kivoparams/items/OptionTable.h"
#include "KivoCommon/kivoparams/items/QDXData.h"
#include "KivoCommon/kivoparams/rules/VirtualId.h"

namespace {

using namespace Kivo::ControlIO;

Option optionArgument(const QStringList& args, int index, const char* what)
{
    if (ToolArgs::at(args, index, what) == QLatin1String("-"))
        return std::nullopt;
    return uint8_t(toolNumber(args, index, what, 1));
}

QString optionText(const Option& option)
{
    return option ? QString::number(*option) : QStringLiteral("-");
}

QString numbersText(const std::vector<int32_t>& numbers)
{
    QStringList parts;
    for (int32_t number : numbers)
        parts.append(QString::number(number));
    return parts.join(QLatin1Char(' '));
}

// The input types the program knows, as "0 1 2 5 ...".
QString inputTypesText()
{
    QStringList types;
    for (const auto& entry : inputMap())
        if (!entry.second.portModes.empty())
            types << QString::number(entry.first);
    return types.join(QLatin1Char(' '));
}

int optionRow(const QStringList& args, QTextStream& out)
{
    const std::optional<int32_t> mode =
        findOptionRow(int32_t(toolNumber(args, 0, "input type", 0xFFFF)), optionArgument(args, 1, "fail-safe"),
                      optionArgument(args, 2, "stability checking"), optionArgument(args, 3, "normally closed"));
    out << (mode ? QString::number(*mode) : QStringLiteral("none")) << "\n";
    return 0;
}

int portMode(const QStringList& args, QTextStream& out)
{
    const int32_t mode = int32_t(toolNumber(args, 0, "port mode", 0xFFFF));
    const auto offered = [mode](bool (*lookup)(int32_t, uint8_t)) {
        QStringList values;
        for (uint8_t value : {0, 1})
            if (lookup(mode, value))
                values.append(QString::number(value));
        return values.isEmpty() ? QStringLiteral("-") : values.join(QLatin1Char(' '));
    };
    out << "input type " << inputTypeForPortMode(mode) << "\n";
    out << "fail-safe default " << optionText(failSafeDefault(mode)) << " offered " << offered(isFailSafeOption)
        << "\n";
    out << "stability checking default " << optionText(stabilityCheckingDefault(mode)) << " offered "
        << offered(isStabilityCheckingOption) << "\n";
    out << "normally closed default " << optionText(normallyClosedDefault(mode)) << " offered "
        << offered(isNormallyClosedOption) << "\n";
    return 0;
}

int inputType(const QStringList& args, QTextStream& out)
{
    const int32_t type = int32_t(toolNumber(args, 0, "input type", 0xFFFF));
    if (inputMapList(type).empty())
        throw ToolUsageError(QStringLiteral("not an input type (%1): %2").arg(inputTypesText(), args.at(0)));
    out << "default port mode " << optionTableKey(type) << "\n";
    out << "port modes " << numbersText(inputMapList(type)) << "\n";
    return 0;
}

int mask(const QStringList& args, QTextStream& out)
{
    out << numbersText(keysCoveredByMask(toolNumber(args, 0, "features", 0xFFFFFFFF))) << "\n";
    return 0;
}

int slot(const QStringList& args, QTextStream& out)
{
    const uint32_t id = toolNumber(args, 0, "slot base id", 0xFFFFFF);
    if (!QDXData::isSlot(id))
        throw ToolUsageError(QStringLiteral("not a slot base id: %1").arg(args.at(0)));
    const unsigned band = QDXData::slotGroup(id);
    const unsigned position = QDXData::slotPosition(id);
    out << "band " << band << " position " << position << " offset " << slotIndex(position, band) << "\n";
    return 0;
}

int ruleCell(const QStringList& args, QTextStream& out)
{
    const uint32_t baseId = toolNumber(args, 0, "base id", 0xFFFFFF);
    if (baseId != 100076 && baseId != 100077)
        throw ToolUsageError(QStringLiteral("not a rule cell of a channel pair: %1").arg(args.at(0)));
    out << 868 + ruleCellIdOffset(baseId, uint8_t(toolNumber(args, 1, "prefix", 255))) << "\n";
    return 0;
}

int link(const QStringList& args, QTextStream& out)
{
    out << (isLinkId(uint16_t(toolNumber(args, 0, "virtual id", 0xFFFF))) ? "link" : "no link") << "\n";
    return 0;
}

int run(const QStringList& args, QTextStream& out)
{
    const struct
    {
        const char* name;
        int (*handler)(const QStringList&, QTextStream&);
        int arguments;
    } actions[] = {{"option-row", &optionRow, 4}, {"port-mode", &portMode, 1}, {"input-type", &inputType, 1},
                   {"mask", &mask, 1},             {"slot", &slot, 1},         {"rule-cell", &ruleCell, 2},
                   {"link", &link, 1}};
    const QString action = ToolArgs::at(args, 0, "action");
    for (const auto& candidate : actions) {
        if (action != QLatin1String(candidate.name))
            continue;
        const QStringList rest = args.mid(1);
        if (rest.size() != candidate.arguments)
            throw ToolUsageError(
                QStringLiteral("%1 takes %2 arguments").arg(action).arg(candidate.arguments));
        return candidate.handler(rest, out);
    }
    throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
}

const char* const kHelp = R"help(The program's fixed control-I/O tables and virtual-id formulas.
  option-row <input type> <fail-safe|-> <stability|-> <normally closed|->
                               the port mode of the first matching option row, or
                               "none"; each option is 0, 1 or - (absent)
  port-mode <mode>             its input type and, per option, the default and the
                               values offered
  input-type <type>            its default port mode and its port modes
  mask <features>              the input types a channel with those feature bits offers
  slot <slot base id>          band, position and offset in the channel's virtual inputs
                               (an id that is no slot is refused)
  rule-cell <100076|100077> <prefix>
                               the virtual input of that rule cell at the prefix
  link <id>                    whether the 16-bit id is a rule link
Numbers are decimal or 0x-hex.
Example:
  kivo-tool cio input-type 1
)help";

const ToolCommandRegistration registration({
    QStringLiteral("cio"),
    QStringLiteral("cio option-row <input type> <fail-safe|-> <stability|-> <normally closed|->\n"
                   "cio port-mode <mode>\n"
                   "cio input-type <type>\n"
                   "cio mask <features>\n"
                   "cio slot <slot base id>\n"
                   "cio rule-cell <100076|100077> <prefix>\n"
                   "cio link <id>"),
    run,
    QString::fromUtf8(kHelp),
    [] { return QStringLiteral("The input types: %1 (the others have no entry)").arg(inputTypesText()); },
});

} // namespace
