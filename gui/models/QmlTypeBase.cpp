/*
 * Keeps a System and its parameter set in step with a handle and an engine pointer. Both setters
 * end in rebindSystem, which moves the signal connection to the newly found System. It stores that
 * System before it calls any hook, so the hooks already see the new one.
 */
#include "gui/models/QmlTypeBase.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

QmlTypeBase::QmlTypeBase(QObject* parent)
    : QObject(parent)
{
}

QmlTypeBase::~QmlTypeBase() = default;

bool QmlTypeBase::set_handle(int handle)
{
    if (handle == m_handle)
        return false;
    m_handle = handle;
    rebindSystem();
    emit handleChanged(m_handle);
    return true;
}

bool QmlTypeBase::set_kivoEngine(KivoEngine* engine)
{
    if (engine == m_kivoEngine)
        return false;
    m_kivoEngine = engine;
    onEngineChanged();
    rebindSystem();
    emit kivoEngineChanged(m_kivoEngine);
    return true;
}

void QmlTypeBase::parameterSetChanged()
{
    m_parameterSet = m_system ? m_system->parameterSet() : nullptr;
    onParameterSetChanged();
}

void QmlTypeBase::rebindSystem()
{
    std::shared_ptr<Kivo::System> found;
    // Handles of 0 and below mean no System; without the check, -1 would be looked up as
    // 4294967295.
    if (m_handle > 0 && m_kivoEngine)
        found = m_kivoEngine->getSystem(uint(m_handle));
    if (found == m_system)
        return;
    if (m_system)
        disconnect(m_system.get(), &Kivo::System::parameterSetChanged, this, &QmlTypeBase::parameterSetChanged);
    if (found)
        connect(found.get(), &Kivo::System::parameterSetChanged, this, &QmlTypeBase::parameterSetChanged,
                Qt::UniqueConnection);
    m_system = std::move(found);
    onSystemChanged();
    parameterSetChanged();
}
