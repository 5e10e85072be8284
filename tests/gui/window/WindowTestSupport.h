#pragma once

// What the window tests share beside ShownTexts.h: waiting while serving
// events, and finding and clicking items in a real window.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTest>

class QQuickItem;
class QQuickWindow;

// Serves events until done() holds, at most limitMs.
template <typename Done>
bool serveUntil(Done done, int limitMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QTest::qWait(5);
    return done();
}

// The visible button showing that text, or null.
QQuickItem* itemWithText(QQuickItem* item, const QString& text);
// The first item of that object name below item (delegates included), or null.
QQuickItem* findItem(QQuickItem* item, const QString& name);
// The same among the visible items only.
QQuickItem* findVisibleItem(QQuickItem* item, const QString& name);
// Clicks the middle of the item.
void clickItem(QQuickWindow* window, QQuickItem* item);
