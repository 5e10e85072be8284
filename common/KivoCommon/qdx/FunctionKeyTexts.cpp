#include "KivoCommon/qdx/FunctionKeyTexts.h"

namespace {

struct DetailIds
{
    int type;
    const char* first;
    const char* second;
};

const DetailIds detailIds[] = {
    {1, "qdx.functionKey.details.mas", "qdx.functionKey.details.joystick_as"},
    {2, "qdx.functionKey.details.mas", "qdx.functionKey.details.direct_as"},
    {3, "qdx.functionKey.details.sas", "qdx.functionKey.details.joystick_as"},
    {4, "qdx.functionKey.details.sas", "qdx.functionKey.details.direct_as"},
};

struct LabelId
{
    int typeOrState;
    const char* id;
};

const LabelId labelIds[] = {
    {1, "qdx.functionKey.label.joystick_mas"},
    {2, "qdx.functionKey.label.direct_mas"},
    {3, "qdx.functionKey.label.joystick_sas"},
    {4, "qdx.functionKey.label.direct_sas"},
    {0x10000, "qdx.functionKey.label.function_key_missing"},
    {0x10001, "qdx.functionKey.label.function_key_invalid"},
    {0x10002, "qdx.functionKey.label.multiple_function_keys"},
    {0x10003, "qdx.functionKey.label.parameter_not_received"},
};

} // namespace

QStringList functionKeyDetailTexts(int functionKeyType)
{
    for (const DetailIds& ids : detailIds) {
        if (ids.type == functionKeyType)
            return {qtTrId(ids.first), qtTrId(ids.second)};
    }
    return {};
}

QString functionKeyLabelText(int functionKeyTypeOrState)
{
    for (const LabelId& label : labelIds) {
        if (label.typeOrState == functionKeyTypeOrState)
            return qtTrId(label.id);
    }
    return QString();
}
