#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

namespace KivoTest {

// The display server's own pointer starts mid-screen, inside the windows the
// tests open; the enter and motion events it sends there mix with a test's
// synthetic ones (a real pointer event during a held press ends the hold or
// moves a dragged row to where that pointer is). Under the test display
// (scripts/xvfb-run-test) it is moved to the screen's bottom-right corner,
// outside every test window; a user's own display is left alone.
inline void parkPointer()
{
    if (qEnvironmentVariableIsEmpty("KIVO_TEST_XVFB") || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen, screen->geometry().bottomRight());
}

} // namespace KivoTest
