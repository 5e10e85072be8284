#pragma once

#include "KivoCommon/CommonDefs.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace Kivo {

class System;

// The read-only face of one System for QML: a handful of the system's
// values copied into properties and kept current through the system's
// signals. Holds the system weakly, so it never keeps it alive; once the
// system is gone it keeps its last values and emits nothing more.
//
// Thread affinity: lives on the GUI thread (no Qt parent; QML owns it); the
// system's signals reach it queued, and each handler reads the system's
// values as they are then, through the system's guarded getters and the
// containers' locks.
class SystemProxy : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString path READ path NOTIFY pathChanged)
    Q_PROPERTY(uint handle READ handle CONSTANT)
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)
    Q_PROPERTY(bool hasParameters READ hasParameters NOTIFY hasParametersChanged)
    Q_PROPERTY(bool hasDiagnostics READ hasDiagnostics NOTIFY hasDiagnosticsChanged)
    Q_PROPERTY(bool readAttempted READ readAttempted NOTIFY readAttemptedChanged)
    Q_PROPERTY(CommonDefs::SystemKind systemKind READ systemKind NOTIFY systemKindChanged)

public:
    explicit SystemProxy(std::shared_ptr<System> system);
    ~SystemProxy() override;

    QString name() const { return m_name; }
    QString path() const { return m_path; }
    uint handle() const { return m_handle; }
    bool dirty() const { return m_dirty; }
    bool hasParameters() const { return m_hasParameters; }
    bool hasDiagnostics() const { return m_hasDiagnostics; }
    bool readAttempted() const { return m_readAttempted; }
    CommonDefs::SystemKind systemKind() const { return m_systemKind; }

signals:
    void nameChanged(QString name);
    void pathChanged(QString path);
    void dirtyChanged(bool dirty);
    void hasParametersChanged(bool hasParameters);
    void hasDiagnosticsChanged(bool hasDiagnostics);
    void readAttemptedChanged(bool readAttempted);
    void systemKindChanged(CommonDefs::SystemKind systemKind);

public slots:
    void updateHasParameters();
    void updateHasDiagnostics();

private:
    void setName(const QString& name);
    void setPath(const QString& path);
    void setDirty(bool dirty);
    void setHasParameters(bool hasParameters);
    void setHasDiagnostics(bool hasDiagnostics);
    void setReadAttempted(bool readAttempted);
    void setSystemKind(CommonDefs::SystemKind systemKind);

    QString m_name;
    QString m_path;
    uint32_t m_handle;
    bool m_dirty = false;
    bool m_hasParameters = false;
    bool m_hasDiagnostics = false;
    bool m_readAttempted = false;
    CommonDefs::SystemKind m_systemKind = CommonDefs::UnknownSystem;
    std::weak_ptr<System> m_system;
};

} // namespace Kivo
