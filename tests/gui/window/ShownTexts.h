#pragma once

#include <QStringList>

class QQuickItem;
class QQuickWindow;

// Every text the QML shows under item (visible items' "text").
QStringList shownTexts(QQuickItem* item);
// Fails the test for a text that looks like a translation id left raw
// ("gui.x.y"); also when nothing is shown at all.
void expectNoRawIds(QQuickWindow* window);
