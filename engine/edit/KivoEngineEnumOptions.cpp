// One enumerated parameter set to one of its options, in a document, a set
// or every configuration of the open bundle, reported in the words of the
// parameter's and the options' texts. The command line reaches these by name.
#include "engine/core/KivoEngine.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/EnumItem.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"

namespace {

// A parameter that older programs lack: missing, it is skipped, not a fault.
constexpr uint32_t OptionalBaseId = 209;

QString optionText(uint32_t baseId, uint value)
{
    for (const Kivo::EnumItem& item : KivoQDX::instance().enumItems(int(baseId))) {
        if (item.value == value)
            return item.label;
    }
    return QStringLiteral("Invalid");
}

} // namespace

bool KivoEngine::setEnumParameterOption(std::shared_ptr<Kivo::ParameterSet> pset, Kivo::PId pid, uint value)
{
    if (!pset)
        return false;
    const std::shared_ptr<Kivo::Parameter> parameter = pset->findParameter(pid);
    if (!parameter) {
        const QString name = KivoQDX::instance().parameterName(int(pid.baseId()));
        if (pid.baseId() == OptionalBaseId) {
            emit cliTaskMessage(
                QStringLiteral("Configuration has no %1 parameter, skipping setting this parameter").arg(name));
            return true;
        }
        setTaskErrorString(QStringLiteral("%1 parameter was not found.").arg(name));
        return false;
    }

    // The raw word: the enum kind takes a word or an int, not an unsigned variant.
    parameter->setWordValue(Kivo::ScalarValue::fromRaw(int32_t(value)));
    const QString name = parameter->name();
    const QString text = optionText(pid.baseId(), value);
    if (!parameter->isValid()) {
        QString message = QStringLiteral("%1|%2 is not a valid value for %3 parameter in this configuration.")
                              .arg(QString::number(value), text, name);
        const Kivo::EnumItems valid =
            parameter->property(Kivo::ParameterPropertyRole::SelectableEnumItems).value<Kivo::EnumItems>();
        if (!valid.empty()) {
            message += QStringLiteral(" Please provide either the number or the text from one of the following "
                                      "values which are valid for this configuration:\n");
            for (const Kivo::EnumItem& item : valid)
                message += QStringLiteral("%1|%2\n").arg(QString::number(item.value), item.label);
        }
        setTaskErrorString(message);
        return false;
    }
    emit cliTaskMessage(QStringLiteral("Updated %1 parameter to value %2|%3")
                            .arg(name, QString::number(parameter->wordValue().toUInt()), text));
    return taskSucceeded();
}

bool KivoEngine::setEnumParameterOption(size_t handle, Kivo::PId pid, uint value)
{
    const std::shared_ptr<Kivo::System> system = getSystem(uint(handle));
    if (!system)
        return false;
    return setEnumParameterOption(system->parameterSet(), pid, value);
}

bool KivoEngine::setEnumParameterOptionInBundle(Kivo::PId pid, uint value)
{
    const std::shared_ptr<Kivo::Bundle> bundle = currentBundle();
    if (!bundle) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setEnumParameterOptionInBundle", 7480)
                                         << "could not find a system from the handle provided";
        setTaskErrorCode(EngineError::FileOpenFailed);
        return false;
    }
    const std::vector<Kivo::Bundle::Configuration> configurations = bundle->configs();
    if (configurations.empty()) {
        emit cliTaskMessage(QStringLiteral("Bundle file contains no configurations, skipping setting %1 parameter")
                                .arg(KivoQDX::instance().parameterName(int(pid.baseId()))));
        return true;
    }
    // The configurations after a failing one stay as they were.
    for (const Kivo::Bundle::Configuration& configuration : configurations) {
        if (!setEnumParameterOption(configuration.parameterSet, pid, value))
            return false;
    }
    return true;
}
