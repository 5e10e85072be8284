#pragma once

#include <QStringList>

class QQuickItem;
class QQuickWindow;

// Every text the visible items show (their "text" properties).
QStringList shownTexts(QQuickItem* item);
// Fails the running test for each shown text that looks like a translation
// id left raw ("gui.x.y"); also when the window shows no text at all.
void expectNoRawIds(QQuickWindow* window);
