#include "tests/gui/window/ScreenshotCheck.h"

#include <QDebug>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

QImage saveScreenshot(QQuickWindow* window, const QString& name)
{
    return saveScreenshotIn(window, QStringLiteral(KIVO_SCREENSHOT_DIR), name);
}

QImage saveScreenshotIn(QQuickWindow* window, const QString& folder, const QString& name)
{
    // A resize on X takes effect when the server's answer arrives: until
    // then the window reports the new size but the scene is laid out at the
    // old one, and the grab shows it in a corner of uninitialised pixels.
    if (!QTest::qWaitFor([window] { return window->contentItem()->size() == QSizeF(window->size()); }, 2000))
        qWarning() << "screenshot" << name << "taken before the scene had the window's size";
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
