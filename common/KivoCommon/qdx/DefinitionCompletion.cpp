#include "KivoCommon/qdx/DefinitionCompletion.h"

#include <optional>

using Kivo::ParameterDefinition;
using Kivo::ScalarValue;

namespace {

const QString derivedText = QStringLiteral("Derived");

QString dataTypeText(const QVariantHash& row)
{
    return row.value(QStringLiteral("dataType")).toString();
}

enum class Limits {
    Raw,         // minimum, maximum, default as raw ints
    Double,      // each through ScalarValue::fromDouble
    None,        // left null
    DefaultOnly, // default as raw int, limits null
    OnOff,       // 0..1, default 0, whatever the row says
};

void setLimits(const QVariantHash& row, Limits limits, ParameterDefinition& definition)
{
    const QVariant minimum = row.value(QStringLiteral("minimum"));
    const QVariant maximum = row.value(QStringLiteral("maximum"));
    const QVariant defaultValue = row.value(QStringLiteral("defaultValue"));
    switch (limits) {
    case Limits::Raw:
        definition.minimum.setRaw(minimum.toInt());
        definition.maximum.setRaw(maximum.toInt());
        definition.defaultValue.setRaw(defaultValue.toInt());
        break;
    case Limits::Double:
        definition.minimum = ScalarValue::fromDouble(minimum.toDouble());
        definition.maximum = ScalarValue::fromDouble(maximum.toDouble());
        definition.defaultValue = ScalarValue::fromDouble(defaultValue.toDouble());
        break;
    case Limits::DefaultOnly:
        definition.defaultValue.setRaw(defaultValue.toInt());
        break;
    case Limits::OnOff:
        definition.minimum.setRaw(0);
        definition.maximum.setRaw(1);
        definition.defaultValue.setRaw(0);
        break;
    case Limits::None:
        break;
    }
}

struct DerivedKind
{
    Enums::Parameter_DataType dataType;
    Enums::ParamDisplayType displayType;
    Limits limits;
    bool wellFormednessExempt = false;
    bool zeroSortOrder = false;
    bool emptyUnits = false;
};

bool inRange(uint32_t id, uint32_t first, uint32_t last)
{
    return id >= first && id <= last;
}

std::optional<DerivedKind> derivedKind(uint32_t id)
{
    using E = Enums;
    switch (id) {
    case 100036:
        return DerivedKind{E::DataType_ControlIOInputType, E::ParamDisplayType_Enum, Limits::Raw, true, true};
    case 100037:
        return DerivedKind{E::DataType_ControlIOEnableInputType, E::ParamDisplayType_Boolean, Limits::Raw, true};
    case 100038:
        return DerivedKind{E::DataType_ControlIOInputTypeFailSafe, E::ParamDisplayType_Boolean, Limits::Raw, true};
    case 100039:
        return DerivedKind{E::DataType_ControlIOInputTypeStabilityChecking, E::ParamDisplayType_Boolean, Limits::Raw,
                           true};
    case 100040:
        return DerivedKind{E::DataType_ControlIOInputTypeNormallyClosed, E::ParamDisplayType_Boolean, Limits::Raw,
                           true};
    case 100074:
        return DerivedKind{E::DataType_ControlIOInputTypeStopDrivingAndSeating, E::ParamDisplayType_Enum,
                           Limits::Raw, true};
    case 100075:
        return DerivedKind{E::DataType_Advanced, E::ParamDisplayType_Advanced, Limits::OnOff, true, true};
    case 100084:
        return DerivedKind{E::DataType_Enum_SeatingMotion, E::ParamDisplayType_Enum, Limits::Raw};
    case 100085:
        return DerivedKind{E::DataType_Enum_SeatingOperatingMode, E::ParamDisplayType_Enum, Limits::Raw};
    case 100086:
        return DerivedKind{E::DataType_Q1516_SeatingSpeed, E::ParamDisplayType_Q15_16, Limits::Double};
    case 100200:
        return DerivedKind{E::DataType_Enum_ActuatorAppliedLimits, E::ParamDisplayType_Enum, Limits::DefaultOnly};
    case 100201:
    case 100203:
        return DerivedKind{E::DataType_Q1516_ActuatorAngleLimit, E::ParamDisplayType_Q15_16, Limits::Double};
    case 100202:
    case 100204:
        return DerivedKind{E::DataType_Q1516_ActuatorLinearLimit, E::ParamDisplayType_Q15_16, Limits::Double};
    case 4190554:
    case 4190574:
    case 4190580:
        return DerivedKind{E::DataType_Q15_16, E::ParamDisplayType_Q15_16, Limits::Double};
    case 100004:
    case 100005:
    case 100008:
    case 100009:
    case 100013:
    case 100015:
    case 100018:
        return DerivedKind{E::DataType_Enum_FunctionPrimaryInput, E::ParamDisplayType_Enum, Limits::Raw};
    case 100076:
    case 100077:
        return DerivedKind{E::DataType_NewRuleCell, E::ParamDisplayType_NewRuleCell, Limits::None};
    default:
        break;
    }
    if (inRange(id, 100000, 100019) || id == 100078 || id == 100079)
        return DerivedKind{E::DataType_Bool_ProfilesAndFunctionsFlag, E::ParamDisplayType_Boolean, Limits::Raw, false,
                           false, true};
    if (inRange(id, 100020, 100035))
        return DerivedKind{id % 2 == 0 ? E::DataType_Enum_NewUtilityQuadrantMode : E::DataType_Enum_NewUtilityQuadrantOutput,
                           E::ParamDisplayType_Enum, Limits::Raw};
    if (inRange(id, 100041, 100073) || inRange(id, 100100, 100106))
        return DerivedKind{E::DataType_NewRuleCell, E::ParamDisplayType_NewRuleCell, Limits::None, true};
    if (inRange(id, 100080, 100083))
        return DerivedKind{E::DataType_NewRuleCell, E::ParamDisplayType_NewRuleCell, Limits::None};
    if (inRange(id, 100087, 100091))
        return DerivedKind{E::DataType_Enum_AudibleCueIdentifier, E::ParamDisplayType_Enum, Limits::Raw};
    if (inRange(id, 100111, 100123))
        return DerivedKind{E::DataType_Integer_DerivedPositionSequenceOrder, E::ParamDisplayType_Q15_16, Limits::Raw};
    if (inRange(id, 100131, 100143))
        return DerivedKind{E::DataType_Integer_PositionAngleTarget, E::ParamDisplayType_Q15_16, Limits::Raw};
    if (inRange(id, 100151, 100163))
        return DerivedKind{E::DataType_Integer_PositionLinearTarget, E::ParamDisplayType_Q15_16, Limits::Raw};
    if (inRange(id, 100171, 100183))
        return DerivedKind{E::DataType_Enum_PositionSwitchTarget, E::ParamDisplayType_Enum, Limits::Raw};
    return std::nullopt;
}

} // namespace

bool isStoredDefinitionRow(const QVariantHash& row)
{
    return dataTypeText(row) != derivedText;
}

bool isDerivedDefinitionRow(const QVariantHash& row)
{
    return dataTypeText(row) == derivedText;
}

bool completeStoredDefinition(const QVariantHash& row, ParameterDefinition& definition)
{
    const QString type = dataTypeText(row);
    if (type.startsWith(QLatin1String("Q15.16"))) {
        definition.dataType = Enums::DataType_Q15_16;
        definition.displayType = Enums::ParamDisplayType_Q15_16;
        setLimits(row, Limits::Double, definition);
    } else if (type.startsWith(QLatin1String("Integer"))) {
        definition.dataType = Enums::DataType_Integer;
        definition.displayType = Enums::ParamDisplayType_Q15_16;
        setLimits(row, Limits::Raw, definition);
    } else if (type.startsWith(QLatin1String("Boolean"))) {
        definition.dataType = Enums::DataType_Boolean;
        definition.displayType = Enums::ParamDisplayType_Boolean;
        setLimits(row, Limits::Raw, definition);
        definition.units.clear();
    } else if (type.startsWith(QLatin1String("Blob"))) {
        definition.dataType = Enums::DataType_Blob;
        definition.displayType = Enums::ParamDisplayType_Blob;
        definition.blobDefault = row.value(QStringLiteral("blobDefault")).toByteArray();
        if (definition.blobDefault.isNull())
            definition.blobDefault = QByteArray("", 0);
    } else if (type.startsWith(QLatin1String("Enum"))) {
        definition.dataType = Enums::DataType_Enum;
        definition.displayType = Enums::ParamDisplayType_Enum;
        setLimits(row, Limits::Raw, definition);
    } else if (type.startsWith(QLatin1String("32-bit Bitfield"))) {
        definition.dataType = Enums::DataType_Blob;
        definition.displayType = Enums::ParamDisplayType_Blob;
        setLimits(row, Limits::Raw, definition);
    } else {
        definition.dataType = Enums::DataType_Q15_16;
        definition.displayType = Enums::ParamDisplayType_Q15_16;
    }
    return true;
}

bool completeDerivedDefinition(const QVariantHash& row, ParameterDefinition& definition)
{
    definition.virtualBaseId = row.value(QStringLiteral("id")).toUInt();
    definition.isVirtual = true;
    definition.id = 0;
    const std::optional<DerivedKind> kind = derivedKind(definition.virtualBaseId);
    if (!kind)
        return false;
    definition.dataType = kind->dataType;
    definition.displayType = kind->displayType;
    setLimits(row, kind->limits, definition);
    definition.wellFormednessExempt = kind->wellFormednessExempt;
    if (kind->zeroSortOrder)
        definition.sortOrder = 0;
    if (kind->emptyUnits)
        definition.units.clear();
    return true;
}
