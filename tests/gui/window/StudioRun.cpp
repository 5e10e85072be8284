/*
 * Brings a StudioApplication to the state the window tests begin from and gives them short ways to
 * its light box. start() must succeed first, since the other helpers reach through the window it
 * opens. It waits for the window, clicks the disclaimer away and empties the light box;
 * connectAndRead() and showItem() then work on that running program.
 */
#include "tests/gui/window/StudioRun.h"

#include "engine/state/GlobalState.h"
#include "gui/bridge/GuiIO.h"
#include "simulator/ChairRadioSetup.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/support/QueuedSignalSpy.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

StudioRun::StudioRun() = default;

StudioRun::~StudioRun()
{
    // Stops the program while the folder with its lock file still exists; m_folder is declared
    // before m_studio and so is destroyed after it.
    m_studio.shutdown();
}

StudioApplication::Options StudioRun::windowTestOptions() const
{
    StudioApplication::Options options;
    options.instanceLockPath = m_folder.filePath(QStringLiteral("instance.lock"));
    options.showSplash = false;
    options.exitLaunch = [](const QString&) { return true; };
    return options;
}

bool StudioRun::start(StudioApplication::Options options)
{
    if (!m_studio.start(options) || !QTest::qWaitForWindowExposed(m_studio.window()))
        return false;
    GuiIO* io = m_studio.io();
    // The engine's first task asks the disclaimer: agreed with its first button.
    QQuickItem* agree = nullptr;
    QQuickItem* root = m_studio.window()->contentItem();
    // The button is looked up only while a question is pending, and the poll that finds it also
    // stores it for the click.
    if (!serveUntil([&] {
            return io->isQuestionPending() && (agree = findItem(root, QStringLiteral("dialogButton0")));
        }))
        return false;
    clickItem(m_studio.window(), agree);
    if (!serveUntil([io] { return !io->isQuestionPending(); }))
        return false;
    clearLightbox();
    return true;
}

bool StudioRun::connectAndRead(int limitMs)
{
    GuiIO* io = m_studio.io();
    // Attached before the connect, so the signal cannot be missed.
    QueuedSignalSpy read(io, &GuiIO::documentRead);
    io->connect(m_studio.radio()->chairAddress());
    return serveUntil([&] { return !read.isEmpty() && m_studio.globalState()->connected(); }, limitMs);
}

QObject* StudioRun::lightbox() const
{
    return m_studio.window()->findChild<QObject*>(QStringLiteral("lightbox"));
}

QQuickItem* StudioRun::top() const
{
    return lightbox()->property("currentItem").value<QQuickItem*>();
}

QQuickItem* StudioRun::showItem(const QString& file, const QVariantMap& properties)
{
    QVariant shown;
    QMetaObject::invokeMethod(lightbox(), "showItem", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, file),
                              Q_ARG(QVariant, properties));
    QQuickItem* item = shown.value<QQuickItem*>();
    // Null covers both failures: no item was made, or it did not come on top in time.
    if (!item || !serveUntil([this, item] { return top() == item; }))
        return nullptr;
    return item;
}

void StudioRun::clearLightbox()
{
    QMetaObject::invokeMethod(lightbox(), "clear");
    serveUntil([this] { return !lightbox()->property("visible").toBool(); }, 5000);
}
