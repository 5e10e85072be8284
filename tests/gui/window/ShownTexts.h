#pragma once

#include <QStringList>

class QQuickItem;
class QQuickWindow;

// The texts a view shows, for the window tests' check that no translation
// id is left raw on screen (one looks like "gui.x.y").
QStringList shownTexts(QQuickItem* item);
// Fails the running test for each raw id among the window's shown texts,
// and when it shows no text at all.
void expectNoRawIds(QQuickWindow* window);
