/*
 * Keeps a cached copy of the chair's connection state and the radio's presence for the views, and
 * signals when either moves. Each engine report makes refreshState() work the state out again from
 * the engine's snapshots and derive the connected flag from it; refreshRadio() runs on status
 * reports and on a timer. Names, versions and access levels are not cached: their getters ask the
 * source at each call. The remembered folder is kept in QSettings and read back from there every
 * time.
 */
#include "engine/state/GlobalState.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/firmware/OEMVersions.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "bluetooth/discovery/BluetoothLocalDevice.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace {

// An unset property and a missing application object both give an empty string.
QString applicationProperty(const char* name)
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app ? app->property(name).toString() : QString();
}

} // namespace

GlobalState::GlobalState(KivoEngine* engine, QtBluetoothWCLTask* radioTask)
    : QObject(nullptr)
    , m_engine(engine)
    , m_radioTask(radioTask)
{
    // Tested before the first connect, because the getters and slots below use the engine without
    // a null test of their own.
    if (!m_engine)
        qFatal("GlobalState needs an engine");
    connect(m_engine, &KivoEngine::statusChanged, this, &GlobalState::refreshState);
    // A read installs the chair's program without a status report, and a
    // closed document takes it away: both move the state too.
    connect(m_engine, &KivoEngine::usingNewParameterSet, this, &GlobalState::refreshState);
    connect(m_engine, &KivoEngine::documentRead, this, &GlobalState::refreshState);
    connect(m_engine, &KivoEngine::documentOpened, this, &GlobalState::refreshState);
    connect(m_engine, &KivoEngine::documentClosed, this, &GlobalState::refreshState);
    // Forwarded for every status report, since no name is kept here to compare with. It is
    // connected after refreshState, so a view that reads the state on this signal already gets the
    // new one.
    connect(m_engine, &KivoEngine::statusChanged, this, &GlobalState::kskChanged);
    connect(m_engine, &KivoEngine::updateInInterrupt, this, &GlobalState::updateInInterrupt);
    AccessLevels* levels = AccessLevels::instance();
    connect(levels, &AccessLevels::currentAccessLevelChanged, this, &GlobalState::accessLevelChanged);
    connect(levels, &AccessLevels::currentAccessLevelChanged, this, &GlobalState::accessLevelNameChanged);
    connect(m_engine, &KivoEngine::statusChanged, this, &GlobalState::refreshRadio);
    connect(&m_radioPoll, &QTimer::timeout, this, &GlobalState::refreshRadio);
    m_radioPoll.start(RadioPollMs);
    // Gives the state a value without waiting for a report. Nothing can be connected to this
    // object yet, so views learn this first value by reading the property.
    refreshState();
    // The first look waits for the event loop: it may make the process-wide
    // Bluetooth stack, which main need not have started yet.
    QMetaObject::invokeMethod(this, &GlobalState::refreshRadio, Qt::QueuedConnection);
}

Enums::Parameter_AccessLevel GlobalState::accessLevel() const
{
    return AccessLevels::instance()->currentAccessLevel();
}

Enums::Parameter_AccessLevel GlobalState::highestAccessLevel() const
{
    return AccessLevels::instance()->highestAccessLevel();
}

QString GlobalState::nameAndVersion() const
{
    const QString program = applicationProperty("appProgramIdentifier");
    if (accessLevel() >= Enums::AccessLevel_HVREngineering)
        return QStringLiteral("%1 %2").arg(program, applicationProperty("appVersionLong"));
    if (const KivoCoreAPI* core = kivoCoreApi())
        return core->applicationIdentifier();
    // Without the core (a tool) the same text from the same properties.
    return QStringLiteral("%1 %2").arg(program, QCoreApplication::applicationVersion());
}

QString GlobalState::appYear() const
{
    return QStringLiteral("%1").arg(applicationProperty("appYear"));
}

QString GlobalState::kskName() const
{
    // The counted reference keeps a link the engine lets go meanwhile.
    const std::shared_ptr<KivoComms::KivoWheelchairConnection> link = m_engine->connection();
    if (!link)
        return qtTrId("KivoEngine.ksk.not.connected");
    const KivoComms::KivoWheelchair chair = link->chair();
    return QString::fromStdString(chair.name);
}

QString GlobalState::qdxVersion() const
{
    return KivoQDX::instance().versionText();
}

QString GlobalState::oemVersion() const
{
    OEMVersions versions;
    return versions.version();
}

QString GlobalState::btStack() const
{
    return BluetoothLocalDevice::bluetoothDriverName(m_radioTask);
}

void GlobalState::setWriteEnabled(bool enabled)
{
    if (enabled == m_writeEnabled)
        return;
    // Stored before the signal goes out, so a slot that reads the property back gets the new
    // value.
    m_writeEnabled = enabled;
    emit writeEnabledChanged(enabled);
}

// interruptChairTuning() reports true before it withdraws and stops anything and false afterwards,
// so the flag covers the whole interrupt.
void GlobalState::updateInInterrupt(bool inInterrupt)
{
    if (inInterrupt == m_inInterrupt)
        return;
    m_inInterrupt = inInterrupt;
    emit inInterruptChanged(inInterrupt);
}

bool GlobalState::hasKSKUpgrade() const
{
    const std::shared_ptr<Kivo::System> remote = m_engine->remoteSystem();
    if (!remote || !remote->parameterSet())
        return false;
    const std::shared_ptr<Kivo::Connection> record = m_engine->connectionRecord();
    // A missing session record and a record without a key node both answer false. The locals hold
    // counted references, so neither object can go away between the test and the use.
    const std::shared_ptr<Kivo::Node> key = record ? record->keyNodeSnapshot() : nullptr;
    return key && key->isUpgradeAvailable();
}

QUrl GlobalState::rememberedDialogDirectory() const
{
    const QUrl documents =
        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return QSettings().value(m_dialogDirectoryKey, documents).toUrl();
}

void GlobalState::setRememberedDialogDirectory(const QUrl& folder)
{
    // While nothing is stored this compares with the default, so picking the documents folder then
    // stores nothing and the default stays in force.
    if (folder == rememberedDialogDirectory())
        return;
    QSettings().setValue(m_dialogDirectoryKey, folder);
    emit rememberedDialogDirectoryChanged();
}

void GlobalState::refreshState()
{
    // The starting value covers a missing document, an unread program and a link that is down, so
    // none of them needs a branch.
    int next = CommonDefs::ConnectionState_NotConnected;
    // The connect makes the remote document before anything is read: only
    // one that holds the chair's program counts.
    const std::shared_ptr<Kivo::System> remote = m_engine->remoteSystem();
    if (remote && remote->parameterSet() && m_engine->isConnected()) {
        // Power outranks the live-update switch: with the switch on and the chair unpowered the
        // state is powered off.
        if (!m_engine->chairPowered())
            next = CommonDefs::ConnectionState_PoweredOff;
        else if (m_engine->liveUpdateEnabled())
            next = CommonDefs::ConnectionState_LiveUpdate;
        else
            next = CommonDefs::ConnectionState_BulkEdit;
    }
    if (next != m_state) {
        // A slot on stateChanged that reads connected still gets the old value; connectedChanged
        // follows once that flag is updated.
        m_state = next;
        emit stateChanged();
    }
    const bool nowConnected =
        m_state == CommonDefs::ConnectionState_LiveUpdate || m_state == CommonDefs::ConnectionState_BulkEdit;
    // Going from bulk edit to live update sends stateChanged alone, as connected is true in both.
    // Losing power from either sends both signals.
    if (nowConnected != m_connected) {
        m_connected = nowConnected;
        emit connectedChanged(nowConnected);
    }
}

void GlobalState::refreshRadio()
{
    const bool found = QtWCLThread::taskOr(m_radioTask)->gotRadio();
    if (found == m_foundRadio)
        return;
    m_foundRadio = found;
    emit foundRadioChanged(found);
}
