#pragma once

#include <QImage>
#include <QString>

class QQuickWindow;

// Saves the window's picture as <build>/screenshots/<name>.png and returns
// it; a blank or half-drawn picture shows as few distinct colours.
QImage saveScreenshot(QQuickWindow* window, const QString& name);
// The same into another folder (made when missing).
QImage saveScreenshotIn(QQuickWindow* window, const QString& folder, const QString& name);
int distinctColours(const QImage& image);
