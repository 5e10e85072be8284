#pragma once

#include "tests/gui/FakeKivoEngine.h"

#include "gui/bridge/GuiIO.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/CommonDefs.h"

#include <QObject>
#include <QQmlApplicationEngine>
#include <QStringList>
#include <QVariantMap>

#include <utility>
#include <vector>

class QQuickItem;
class QQuickWindow;

// What the tuning dialogs read of the global state.
class TuningGlobalState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(int accessLevel READ accessLevel CONSTANT)

public:
    int state() const { return m_state; }
    bool connected() const { return m_connected; }
    int accessLevel() const { return 32; }
    void setState(int state);
    void setConnected(bool connected);

signals:
    void stateChanged();
    void connectedChanged();

private:
    int m_state = CommonDefs::ConnectionState_LiveUpdate;
    bool m_connected = true;
};

// A window with the program's light box over the bridge ("io", on the fake
// engine, whose queue records the dialogs' tasks), a never-started engine
// as "kivoEngineInstance" (the tuning types follow its status signals, the
// test emits them) and the global state above; the program's texts.
// GUI thread.
class TuningDialogHost
{
public:
    TuningDialogHost();
    ~TuningDialogHost();

    bool ready() const { return m_window && m_exposed && m_lightbox; }
    // The light box shows the dialog file with its properties; the dialog.
    QQuickItem* open(const QString& file, const QVariantMap& properties);
    int depth() const;
    QQuickItem* top() const;
    QObject* lightbox() const { return m_lightbox; }
    // By object name in the item tree of the window.
    QQuickItem* find(const QString& name) const;
    // Lets the scene settle (animations, queued records).
    void settle(int ms = 250);
    // A mouse click in the middle of the item.
    void click(QQuickItem* item);
    // The bridge's enqueued tasks (name, notify), taken out.
    std::vector<std::pair<QString, int>> takeTasks();
    QStringList takeTaskNames();
    // The task's end as the engine reports it to the bridge.
    void finishTask(bool success, int errorCode = 0, const QVariant& errorData = QVariant());
    QQuickWindow* window() const { return m_window; }

    FakeKivoEngine fake;
    KivoEngine engine; // never started
    GuiIO io{&fake, nullptr, nullptr, nullptr};
    TuningGlobalState state;

private:
    QQmlApplicationEngine m_qml;
    QQuickWindow* m_window = nullptr;
    QObject* m_lightbox = nullptr;
    bool m_exposed = false;
};
