#include "KivoCommon/kivoparams/navigation/FunctionNameInput.h"

#include "KivoCommon/kivoparams/kinds/NameBlob.h"
#include "KivoCommon/qdx/ParameterDefinition.h"

#include <QTextCodec>

#include <algorithm>

namespace Kivo {

int functionNameByteLimit(const ParameterDefinition& definition)
{
    if (definition.maximum.isNull() || definition.maximum.toDouble() < 1.0)
        return maxNameBytes;
    return int(std::min<double>(definition.maximum.toDouble(), maxNameBytes));
}

bool isAcceptableFunctionName(const QByteArray& name, const ParameterDefinition& definition)
{
    if (name.size() > functionNameByteLimit(definition))
        return false;
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    utf8->toUnicode(name.constData(), name.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace Kivo
