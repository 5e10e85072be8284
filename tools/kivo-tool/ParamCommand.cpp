// kivo-tool param: the parameter model without a chair.
// What each action does and takes is the group's help text (kHelp below).
#include "QdxToolActions.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"

namespace {

int create(const QStringList& args, QTextStream& out)
{
    bool ok = false;
    const QString kindText = ToolArgs::at(args, 0, "kind");
    const int kind = kindText.toInt(&ok);
    if (!ok)
        throw ToolUsageError(QStringLiteral("not a kind: %1").arg(kindText));
    Kivo::ParameterDefinition definition;
    definition.id = toolNumber(args, 1, "parameter id", 0xFFFFFF);
    std::shared_ptr<Kivo::Parameter> parameter;
    // Only 0..31 fit the kind's type; anything else has no class anyway.
    if (kind >= 0 && kind <= 31) {
        definition.dataType = Enums::Parameter_DataType(kind);
        parameter = Kivo::createParameterObject(std::make_shared<Kivo::Store::MetaParameter>(nullptr, definition));
    }
    if (!parameter)
        throw ToolFailure(QStringLiteral("no parameter class for kind %1").arg(kind));
    out << parameter->metaObject()->className() << "\n";
    return 0;
}

int run(const QStringList& arguments, QTextStream& out)
{
    const QString action = ToolArgs::at(arguments, 0, "action (create)");
    if (action != QLatin1String("create"))
        throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
    const QStringList rest = arguments.mid(1);
    if (rest.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(rest.at(2)));
    return create(rest, out);
}

const char* const kHelp = R"help(The parameter model without a chair.
  create <kind> <id>   the class the factory makes for a definition of that data
                       type (kind 0 to 29) and id; exit 1 when there is none
Example:
  kivo-tool param create 4 209
)help";

const ToolCommandRegistration registration({
    QStringLiteral("param"),
    QStringLiteral("param create <kind> <id>   (kind 0..29 of the parameter data types)"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
