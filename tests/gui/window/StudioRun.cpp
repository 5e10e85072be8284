#include "tests/gui/window/StudioRun.h"

#include "gui/bridge/GuiIO.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

StudioRun::StudioRun() = default;

StudioRun::~StudioRun()
{
    m_studio.shutdown();
}

bool StudioRun::serveUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QTest::qWait(5);
    return done();
}

StudioApplication::Options StudioRun::windowTestOptions() const
{
    StudioApplication::Options options;
    options.instanceLockPath = m_folder.filePath(QStringLiteral("instance.lock"));
    options.showSplash = false;
    return options;
}

bool StudioRun::start(StudioApplication::Options options)
{
    if (!m_studio.start(options) || !QTest::qWaitForWindowExposed(m_studio.window()))
        return false;
    GuiIO* io = m_studio.io();
    // The engine's first task asks the disclaimer: agreed (its first option).
    if (!serveUntil([io] { return io->isQuestionPending(); }))
        return false;
    io->ansQuestion(0);
    clearLightbox();
    return serveUntil([io] { return !io->isQuestionPending(); });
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
    if (!item || !serveUntil([this, item] { return top() == item; }))
        return nullptr;
    return item;
}

void StudioRun::clearLightbox()
{
    QMetaObject::invokeMethod(lightbox(), "clear");
    serveUntil([this] { return !lightbox()->property("visible").toBool(); }, 5000);
}
