#include "KivoCommon/kivoparams/navigation/NavEntityNames.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/NameBlob.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <QtGlobal>

#include <vector>

namespace Kivo {

namespace {

constexpr uint8_t unsetSeatingValue = 255;

QString channelDisplayName(int32_t channelReasonId, uint8_t prefix)
{
    const QString name = truncateName(KivoQDX::instance().channelName(channelReasonId, prefix));
    // A text without a translation is shown unchanged.
    return qtTrId(name.toUtf8().constData());
}

const ParameterSet_ParameterInterface& requiredSet(const ParameterSet_ParameterInterface* set, const char* operation)
{
    return *notNull(set, operation);
}

// A translated text with %1 := the prefix; a missing translation (the id
// itself, without %1) is shown unchanged.
QString withPrefix(const char* id, uint8_t prefix)
{
    const QString text = qtTrId(id);
    return text.contains(QLatin1String("%1")) ? text.arg(QString::number(prefix)) : text;
}

QString profileName(int generation, uint8_t prefix)
{
    switch (generation) {
    case 0:
        return qtTrId("KivoCommon.profileName.drive");
    case 1:
        return prefix == 1 ? qtTrId("KivoCommon.profileName.drive") : qtTrId("KivoCommon.profileName.seating");
    default:
        return qtTrId("KivoCommon.profileName.default");
    }
}

// The names that the default and the placeholder share: the kinds of
// function named by their kind alone and the channels named by the metadata;
// "--" for any other metaprofile.
QString sharedEntryName(uint32_t metaProfileId, uint8_t prefix)
{
    switch (metaProfileId) {
    case CommonDefs::MetaProfileId_Mouse_Mover_Function:
        return qtTrId("KivoCommon.functionName.default.mousemover");
    case CommonDefs::MetaProfileId_Utility_Function:
        return qtTrId("KivoCommon.functionName.default.utility");
    case CommonDefs::MetaProfileId_Switch_Control_Function:
        return qtTrId("KivoCommon.functionName.default.switchcontrol");
    case CommonDefs::MetaProfileId_Trigger_Angle:
        return triggerAngleName(prefix);
    case CommonDefs::MetaProfileId_Actuator_Positions:
        return positionName(prefix);
    case CommonDefs::MetaProfileId_Chair_Angle:
        return chairAngleName(prefix);
    default:
        return QStringLiteral("--");
    }
}

} // namespace

QString seatingFunctionName(const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    std::vector<std::shared_ptr<Parameter>> kept;
    for (uint32_t baseId = 739; baseId <= 742; ++baseId) {
        std::shared_ptr<Parameter> parameter = set.findParameter(PId(baseId, prefix, false));
        if (parameter && parameter->wordValue().toUInt() != unsetSeatingValue)
            kept.push_back(std::move(parameter));
    }
    if (kept.empty())
        return qtTrId("KivoCommon.functionName.default.seating");
    const uint32_t value = kept.front()->wordValue().toUInt();
    for (const std::shared_ptr<Parameter>& parameter : kept) {
        if (parameter->wordValue().toUInt() != value)
            return qtTrId("KivoCommon.functionName.default.seating");
    }
    // An enum parameter's display value is the text of its current item.
    return kept.front()->displayValue();
}

QString seatingMotionName(const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    const std::shared_ptr<Parameter> type = set.findParameter(PId(744, prefix, false));
    return type ? type->displayValue() : QString();
}

QString triggerAngleName(uint8_t prefix)
{
    return channelDisplayName(CommonDefs::TriggerAngle, prefix);
}

QString positionName(uint8_t prefix)
{
    return channelDisplayName(CommonDefs::Position, prefix);
}

QString chairAngleName(uint8_t prefix)
{
    return channelDisplayName(CommonDefs::ChairAngle, prefix);
}

QString defaultNavEntityName(const ParameterSet_ParameterInterface* set, uint32_t metaProfileId, uint8_t prefix)
{
    const char* const operation = "defaultNavEntityName parameter set";
    switch (metaProfileId) {
    case CommonDefs::MetaProfileId_Seating_Motion:
        return qtTrId("KivoCommon.functionName.default.seating");
    case CommonDefs::MetaProfileId_Seating_Function:
        if (requiredSet(set, operation).navigationGeneration() == 0)
            return withPrefix("KivoCommon.functionName.default.seating.legacy", prefix);
        return qtTrId("KivoCommon.functionName.default.seating");
    case CommonDefs::MetaProfileId_Drive_Function:
        if (requiredSet(set, operation).navigationGeneration() == 0)
            return withPrefix("KivoCommon.functionName.default.drive.legacy", prefix);
        return qtTrId("KivoCommon.functionName.default.drive");
    case CommonDefs::MetaProfileId_Profiles:
        return profileName(requiredSet(set, operation).navigationGeneration(), prefix);
    default:
        return sharedEntryName(metaProfileId, prefix);
    }
}

std::optional<QString> navEntityNameFromProperties(const Parameter* parameter, const ParameterProperties& changes)
{
    using Role = ParameterPropertyRole;
    const Parameter& p = *notNull(parameter, "navEntityNameFromProperties parameter");
    if (!changes.count(Role::PlaceHolderValue) && !changes.count(Role::DisplayValue))
        return std::nullopt;
    const QVariant shown = p.property(Role::DisplayValue);
    const QVariant placeholder = p.property(Role::PlaceHolderValue);
    if (!shown.isValid() || !placeholder.isValid())
        return std::nullopt;
    if (!shown.toString().isEmpty())
        return shown.toString();
    if (!placeholder.toString().isEmpty())
        return placeholder.toString();
    const std::shared_ptr<ParameterSet_ParameterInterface> set = p.parameterSet();
    return defaultNavEntityName(&requiredSet(set.get(), "navEntityNameFromProperties parameter set"),
                                p.metaData().profileId, p.pid().prefix());
}

QString placeholderNavEntityName(const ParameterSet_ParameterInterface* set, uint32_t metaProfileId,
                                 uint32_t parameterId, uint8_t prefix)
{
    switch (metaProfileId) {
    case CommonDefs::MetaProfileId_Seating_Motion:
        return seatingMotionName(requiredSet(set, "placeholderNavEntityName parameter set"), prefix);
    case CommonDefs::MetaProfileId_Seating_Function:
        return seatingFunctionName(requiredSet(set, "placeholderNavEntityName parameter set"), prefix);
    case CommonDefs::MetaProfileId_Drive_Function:
        return qtTrId("KivoCommon.functionName.default.drive");
    case CommonDefs::MetaProfileId_Home:
    case CommonDefs::MetaProfileId_Zephra_Home:
        return truncateName(
            KivoQDX::instance().translate(QStringLiteral("kpcd.parameter.name.%1").arg(QString::number(parameterId))));
    case CommonDefs::MetaProfileId_Profiles:
        if (prefix == 254)
            return QString();
        if (prefix == 255)
            return qtTrId("KivoCommon.profileName.default.attendant");
        return qtTrId("KivoCommon.profileName.default");
    default:
        return sharedEntryName(metaProfileId, prefix);
    }
}

} // namespace Kivo
