#pragma once

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/Enums.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class KivoEngine;
class QtBluetoothWCLTask;

// What every view of the program binds to: the chair's connection state, the
// user's access levels, the names and versions of the About page, the
// Bluetooth stack and radio, and the folder the file dialogs remember.
//
// The connection state is worked out from the engine again on each of its
// statusChanged reports and each report of a document read, opened or closed:
//   0 not connected: no chair program in document 0 (the connect makes the
//                    document before anything is read), no link, or a link
//                    that is not up;
//   4 powered off:   the chair's key is linked but the chair reports no power;
//   3 bulk edit / 2 live update: powered, by the live-update switch.
// connected is true in 2 and 3 only. The radio's presence is looked at once
// the event loop runs, on every status report and every RadioPollMs, and
// foundRadioChanged says when it moved. Properties whose signal is nullNotify are read once by the views.
//
// Thread affinity: lives on the GUI thread (its slots run there; the engine's
// signals arrive queued). It reads the engine across threads only through
// the engine's snapshots (documents, link and session record, each a counted
// reference taken under the engine's guard), the engine's atomics and the
// key node's atomic record, never through the engine's members themselves.
class GlobalState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
    Q_PROPERTY(Enums::Parameter_AccessLevel accessLevel READ accessLevel NOTIFY accessLevelChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(Enums::Parameter_AccessLevel highestAccessLevel READ highestAccessLevel NOTIFY accessLevelChanged)
    Q_PROPERTY(QString nameAndVersion READ nameAndVersion NOTIFY nullNotify)
    Q_PROPERTY(QString appYear READ appYear NOTIFY nullNotify)
    Q_PROPERTY(QString kskName READ kskName NOTIFY kskChanged)
    Q_PROPERTY(QString qdxVersion READ qdxVersion NOTIFY nullNotify)
    Q_PROPERTY(QString oemVersion READ oemVersion NOTIFY nullNotify)
    Q_PROPERTY(QString btStack READ btStack NOTIFY nullNotify)
    Q_PROPERTY(bool foundRadio READ foundRadio NOTIFY foundRadioChanged)
    Q_PROPERTY(bool writeEnabled READ writeEnabled NOTIFY writeEnabledChanged)
    Q_PROPERTY(bool inInterrupt READ inInterrupt NOTIFY inInterruptChanged)
    Q_PROPERTY(bool hasKSKUpgrade READ hasKSKUpgrade NOTIFY nullNotify)
    Q_PROPERTY(QUrl rememberedDialogDirectory READ rememberedDialogDirectory WRITE setRememberedDialogDirectory
                   NOTIFY rememberedDialogDirectoryChanged)

public:
    // How often the radio's presence is looked at between status reports (a
    // radio plugged in while the program runs).
    static constexpr int RadioPollMs = 5000;

    // engine must not be null (a null engine stops the program); a null task
    // is the process-wide Bluetooth stack's.
    explicit GlobalState(KivoEngine* engine, QtBluetoothWCLTask* radioTask = nullptr);

    int state() const { return m_state; }
    bool connected() const { return m_connected; }
    Enums::Parameter_AccessLevel accessLevel() const;
    Enums::Parameter_AccessLevel highestAccessLevel() const;

    // Below AccessLevel_HVREngineering the core's application identifier,
    // from it the long version.
    QString nameAndVersion() const;
    QString appYear() const;
    // The name of the chair the link was made for, while a link object
    // exists (connected or not); otherwise the "not connected" text.
    QString kskName() const;
    QString qdxVersion() const;
    // Opens the OEM restrictions database for the one question.
    QString oemVersion() const;
    QString btStack() const;
    bool foundRadio() const { return m_foundRadio; }

    bool writeEnabled() const { return m_writeEnabled; }
    void setWriteEnabled(bool enabled);
    bool inInterrupt() const { return m_inInterrupt; }

    // The access key's upgrade flag, once the chair's program is read.
    bool hasKSKUpgrade() const;

    // Default: the user's documents folder as a local-file URL.
    QUrl rememberedDialogDirectory() const;
    // Stores and notifies only a folder that differs from the one remembered.
    void setRememberedDialogDirectory(const QUrl& folder);

    Q_INVOKABLE bool isEngSample() const { return false; }
    Q_INVOKABLE bool isDebug() const { return false; }

signals:
    void connectedChanged(bool connected);
    void stateChanged();
    void accessLevelChanged();
    void accessLevelNameChanged();
    void kskChanged();
    void inInterruptChanged(bool inInterrupt);
    void writeEnabledChanged(bool writeEnabled);
    void foundRadioChanged(bool foundRadio);
    // Never emitted: the properties that name it do not change while shown.
    void nullNotify();
    void rememberedDialogDirectoryChanged();

public slots:
    void updateInInterrupt(bool inInterrupt);
    void refreshState();
    void refreshRadio();

private:
    KivoEngine* const m_engine;
    QtBluetoothWCLTask* const m_radioTask;
    const QString m_dialogDirectoryKey = QStringLiteral("DialogDirectory");
    int m_state = CommonDefs::ConnectionState_NotConnected;
    bool m_connected = false;
    bool m_writeEnabled = false;
    bool m_inInterrupt = false;
    bool m_foundRadio = false;
    QTimer m_radioPoll;
};
