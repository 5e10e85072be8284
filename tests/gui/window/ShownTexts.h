#pragma once

#include <QStringList>

class QQuickItem;
class QQuickWindow;

// Every text the QML shows under the item (the "text" of each visible
// item); a translation id left raw looks like "gui.x.y".
QStringList shownTexts(QQuickItem* item);
// Fails the test for each raw translation id on screen, and when nothing shows.
void expectNoRawIds(QQuickWindow* window);
void expectNoRawIds(QQuickItem* item);
