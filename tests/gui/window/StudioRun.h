#pragma once

#include "gui/startup/StudioApplication.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <functional>

class QObject;
class QQuickItem;

// The program on the real engine and the simulated chair, started as main
// starts it (less the instance lock), with the start-up disclaimer agreed
// to, for the views' window tests.
//
// Thread affinity: the test's (GUI) thread.
class StudioRun
{
public:
    StudioRun();
    ~StudioRun();

    // The options a window test starts with: no splash, an instance lock of
    // its own in a folder that lives as long as this run.
    StudioApplication::Options windowTestOptions() const;

    // False when the program did not start or the disclaimer never came.
    bool start(StudioApplication::Options options = StudioApplication::Options());

    StudioApplication& studio() { return m_studio; }
    QObject* lightbox() const;
    // The light box's top item.
    QQuickItem* top() const;
    // lightbox.showItem(file, properties), waited for until on top.
    QQuickItem* showItem(const QString& file, const QVariantMap& properties = QVariantMap());
    // Empties the light box.
    void clearLightbox();

    // Serves events until done() holds, at most limitMs.
    static bool serveUntil(const std::function<bool()>& done, int limitMs = 20000);

private:
    QTemporaryDir m_folder;
    StudioApplication m_studio;
};
