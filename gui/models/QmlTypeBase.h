#pragma once

#include <QObject>

#include <memory>

class KivoEngine;

namespace Kivo {
class ParameterSet;
class System;
} // namespace Kivo

// The base of the data types a QML page creates to show one document. QML
// binds kivoEngine to the engine and handle to the page's document; once
// both are usable the base holds the engine's System of that handle and its
// current parameter set (keeping both alive) and tells the derived type
// through three hooks:
// - onEngineChanged: the engine pointer changed (before the System is
//   looked up again);
// - onSystemChanged: the held System was replaced (the new one may be null);
// - onParameterSetChanged: the parameter set was fetched again (on every
//   parameterSetChanged of the held System, also when it is the same set).
// A change that leaves the System as it was (a handle or engine that is not
// yet usable, or one that finds the same System) calls no System or
// parameter-set hook.
//
// Thread affinity: GUI thread. The System lives on the engine thread; its
// parameterSetChanged arrives queued, and the lookup goes through the
// engine's guarded document list.
class QmlTypeBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int handle READ handle WRITE set_handle NOTIFY handleChanged)
    Q_PROPERTY(KivoEngine* kivoEngine READ kivoEngine WRITE set_kivoEngine NOTIFY kivoEngineChanged)

public:
    explicit QmlTypeBase(QObject* parent = nullptr);
    ~QmlTypeBase() override;

    int handle() const { return m_handle; }
    KivoEngine* kivoEngine() const { return m_kivoEngine; }
    const std::shared_ptr<Kivo::System>& system() const { return m_system; }
    const std::shared_ptr<Kivo::ParameterSet>& parameterSet() const { return m_parameterSet; }

public slots:
    bool set_handle(int handle);
    bool set_kivoEngine(KivoEngine* engine);
    void parameterSetChanged();

signals:
    void handleChanged(int handle);
    void kivoEngineChanged(KivoEngine* engine);

protected:
    virtual void onParameterSetChanged() {}
    virtual void onSystemChanged() {}
    virtual void onEngineChanged() {}

    int m_handle = 0;
    KivoEngine* m_kivoEngine = nullptr;
    std::shared_ptr<Kivo::ParameterSet> m_parameterSet;
    std::shared_ptr<Kivo::System> m_system;

private:
    void rebindSystem();
};
