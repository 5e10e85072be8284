#include "KivoCommon/qdx/FunctionKeyTexts.h"

QStringList functionKeyDetailTexts(int functionKeyType)
{
    const char* first = nullptr;
    const char* second = nullptr;
    switch (functionKeyType) {
    case 1:
        first = "qdx.functionKey.details.mas";
        second = "qdx.functionKey.details.joystick_as";
        break;
    case 2:
        first = "qdx.functionKey.details.mas";
        second = "qdx.functionKey.details.direct_as";
        break;
    case 3:
        first = "qdx.functionKey.details.sas";
        second = "qdx.functionKey.details.joystick_as";
        break;
    case 4:
        first = "qdx.functionKey.details.sas";
        second = "qdx.functionKey.details.direct_as";
        break;
    default:
        return {};
    }
    return {qtTrId(first), qtTrId(second)};
}

QString functionKeyLabelText(int functionKeyTypeOrState)
{
    switch (functionKeyTypeOrState) {
    case 1:
        return qtTrId("qdx.functionKey.label.joystick_mas");
    case 2:
        return qtTrId("qdx.functionKey.label.direct_mas");
    case 3:
        return qtTrId("qdx.functionKey.label.joystick_sas");
    case 4:
        return qtTrId("qdx.functionKey.label.direct_sas");
    case 0x10000:
        return qtTrId("qdx.functionKey.label.function_key_missing");
    case 0x10001:
        return qtTrId("qdx.functionKey.label.function_key_invalid");
    case 0x10002:
        return qtTrId("qdx.functionKey.label.multiple_function_keys");
    case 0x10003:
        return qtTrId("qdx.functionKey.label.parameter_not_received");
    default:
        return QString();
    }
}
