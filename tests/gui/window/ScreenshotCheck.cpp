#include "tests/gui/window/ScreenshotCheck.h"

#include <QDir>
#include <QQuickWindow>
#include <QSet>

QImage saveScreenshot(QQuickWindow* window, const QString& name)
{
    return saveScreenshotIn(window, QStringLiteral(KIVO_SCREENSHOT_DIR), name);
}

QImage saveScreenshotIn(QQuickWindow* window, const QString& folder, const QString& name)
{
    const QImage image = window->grabWindow();
    QDir().mkpath(folder);
    image.save(QDir(folder).absoluteFilePath(name + QStringLiteral(".png")));
    return image;
}

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); y += 2)
        for (int x = 0; x < rgb.width(); x += 2)
            colours.insert(rgb.pixel(x, y));
    return colours.size();
}
