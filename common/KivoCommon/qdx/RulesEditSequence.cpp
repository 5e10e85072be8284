#include "KivoCommon/qdx/RulesEditSequence.h"

#include "KivoCommon/LogCategories.h"

RulesEditSequence::RulesEditSequence(const char* operation, const QByteArray& rules)
    : m_operation(operation)
    , m_result{rules, KivoQDX::OK}
{
}

void RulesEditSequence::apply(const KivoQDX::RulesEditResult& step, const QString& what)
{
    if (step.result == KivoQDX::OK) {
        m_result.blob = step.blob;
        return;
    }
    fail(step.result, what);
}

void RulesEditSequence::fail(KivoQDX::Result result, const QString& what)
{
    qCWarning(logKivoCommon()).noquote() << m_operation << "could not" << what << "(result" << int(result)
                                         << "); the rules stay as they were";
    if (m_result.result == KivoQDX::OK)
        m_result.result = result;
}
