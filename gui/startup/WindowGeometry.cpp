#include "gui/startup/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

namespace WindowGeometry {

void restore(QWindow* window)
{
    if (!window)
        return;
    QSettings settings;
    const QRect stored(settings.value(QStringLiteral("WindowGeometry/x"), 0).toInt(),
                       settings.value(QStringLiteral("WindowGeometry/y"), 0).toInt(),
                       settings.value(QStringLiteral("WindowGeometry/w"), 0).toInt(),
                       settings.value(QStringLiteral("WindowGeometry/h"), 0).toInt());
    const bool maximised = settings.value(QStringLiteral("WindowGeometry/maximised"), false).toBool();
    if (!stored.isNull()) {
        for (const QScreen* screen : QGuiApplication::screens()) {
            if (screen->geometry().contains(stored.center())) {
                window->setGeometry(stored);
                window->setVisibility(maximised ? QWindow::Maximized : QWindow::Windowed);
                return;
            }
        }
    }
    // No stored place, or its monitor is gone.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize size = primary ? primary->size() : QSize(DefaultWidth, DefaultHeight);
    window->setGeometry(size.width() / 2 - DefaultWidth / 2, size.height() / 2 - DefaultHeight / 2, DefaultWidth,
                        DefaultHeight);
    window->setVisibility(QWindow::Windowed);
}

void save(const QWindow* window)
{
    if (!window)
        return;
    QSettings settings;
    const QRect geometry = window->geometry();
    settings.setValue(QStringLiteral("WindowGeometry/x"), geometry.x());
    settings.setValue(QStringLiteral("WindowGeometry/y"), geometry.y());
    settings.setValue(QStringLiteral("WindowGeometry/w"), geometry.width());
    settings.setValue(QStringLiteral("WindowGeometry/h"), geometry.height());
    settings.setValue(QStringLiteral("WindowGeometry/maximised"), window->visibility() == QWindow::Maximized);
}

} // namespace WindowGeometry
