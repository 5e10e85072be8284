#pragma once

#include "tests/gui/FakeKivoEngine.h"

#include "gui/bridge/GuiIO.h"

#include "engine/core/KivoEngine.h"

#include <QObject>
#include <QUrl>
#include <QQmlEngine>
#include <QVariantMap>

#include <memory>

class QQuickItem;
class QQuickWindow;

// What the dialogs read of the global state; the tests set it.
class SceneGlobalState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool connected MEMBER connected NOTIFY changed)
    Q_PROPERTY(int state MEMBER state NOTIFY changed)
    Q_PROPERTY(int accessLevel MEMBER accessLevel NOTIFY changed)
    Q_PROPERTY(QUrl rememberedDialogDirectory MEMBER rememberedDialogDirectory NOTIFY changed)

public:
    bool connected = false;
    int state = 0;
    int accessLevel = 32;
    QUrl rememberedDialogDirectory;

signals:
    void changed();
};

// A window with the dialog host over the bridge on the fake engine, the
// main window's file dialog ("fileDialog") and a real engine that never starts
// ("kivoEngineInstance"), whose documents the views' data types find.
// For one view's window test: show it, drive it, take its picture.
//
// Thread affinity: GUI thread.
class DialogScene
{
public:
    DialogScene();
    ~DialogScene();

    bool isReady() const { return m_window != nullptr && m_exposed; }
    // The dialog pushed by the light box with those properties; null when refused.
    QQuickItem* show(const QString& file, const QVariantMap& properties = {});
    QQuickItem* top() const;
    int depth() const;
    // The user picks files in the file dialog once it is open (a cancel
    // when none); false when it never opened.
    bool chooseFiles(const QStringList& urls);
    // Lets the scene draw (animations, delayed pushes).
    void settle(int ms = 300);
    // The window at the program's start size (1024 x 750), drawn.
    void atStartSize();

    static QQuickItem* find(QQuickItem* item, const QString& name);

    QQuickWindow* window() const { return m_window; }
    QObject* lightbox() const { return m_lightbox; }
    QObject* fileDialog() const { return m_fileDialog; }

    FakeKivoEngine fake;
    GuiIO io{&fake, nullptr, nullptr, nullptr};
    SceneGlobalState state;
    KivoEngine engine; // never started

private:
    QQmlEngine m_qml;
    std::unique_ptr<QObject> m_root;
    QQuickWindow* m_window = nullptr;
    QObject* m_lightbox = nullptr;
    QObject* m_fileDialog = nullptr;
    bool m_exposed = false;
};
