/*
 * Carries a task's failure between the engine's task error state and a C++ exception: one
 * constructor copies code, text and data out, and saveTo writes them back through the chained
 * setters.
 */
#include "engine/core/EngineException.h"

#include "engine/core/EngineError.h"
#include "engine/core/KivoEngine.h"

namespace {

// Deduced for both const and plain engines, as the constructor only reads and saveTo writes.
template <typename T>
T* required(T* engine)
{
    if (!engine)
        qFatal("EngineException: no engine");
    return engine;
}

} // namespace

EngineException::EngineException(int code, const QString& message, const QVariant& data)
    : m_code(code == EngineError::None ? EngineError::Unknown : code)
    , m_message(message)
    , m_data(data)
{
}

EngineException::EngineException(const KivoEngine* engine)
    : EngineException(required(engine)->taskErrorCode(), engine->taskErrorString(), engine->taskErrorData())
{
}

void EngineException::saveTo(KivoEngine* engine) const
{
    required(engine)->setTaskErrorCode(m_code)->setTaskErrorString(m_message)->setTaskErrorData(m_data);
}
