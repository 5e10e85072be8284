#pragma once

#include "gui/startup/StudioApplication.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

class QObject;
class QQuickItem;

// The program on the real engine and the simulated chair, started as main
// starts it (less the instance lock), with the start-up disclaimer agreed
// to by a click on its first button, for the views' window tests.
//
// Thread affinity: the test's (GUI) thread.
class StudioRun
{
public:
    StudioRun();
    ~StudioRun();

    // The options a window test starts with: no splash, an instance lock of
    // its own in a folder that lives as long as this run, nothing started
    // on exit.
    StudioApplication::Options windowTestOptions() const;

    // False when the program did not start or the disclaimer never came.
    bool start(StudioApplication::Options options);
    bool start() { return start(windowTestOptions()); }
    // Connects the simulated chair as the user does and waits until its
    // program is read and the chair connected; false after limitMs.
    bool connectAndRead(int limitMs = 60000);

    StudioApplication& studio() { return m_studio; }
    QObject* lightbox() const;
    // The light box's top item.
    QQuickItem* top() const;
    // lightbox.showItem(file, properties), waited for until on top.
    QQuickItem* showItem(const QString& file, const QVariantMap& properties = QVariantMap());
    // Empties the light box.
    void clearLightbox();

private:
    QTemporaryDir m_folder;
    StudioApplication m_studio;
};
