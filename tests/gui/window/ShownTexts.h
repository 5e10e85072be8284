#pragma once

#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

// The texts a view shows, for the window tests' check that no translation
// id is left raw on screen (one looks like "gui.x.y").
QStringList shownTexts(QQuickItem* item);
// Fails the running test for each raw id among the window's shown texts,
// and when it shows no text at all.
void expectNoRawIds(QQuickWindow* window);
// The first visible button under item whose text is that; null when none.
QQuickItem* buttonWithText(QQuickItem* item, const QString& text);
