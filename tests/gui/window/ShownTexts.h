#pragma once

#include <QStringList>

#include <string>

class QQuickItem;
class QQuickWindow;

// Every text the visible QML items show, by the item tree.
QStringList shownTexts(QQuickItem* item);
// The shown texts that look like a translation id left raw ("gui.x.y"),
// less those starting with one of the prefixes.
QStringList rawIdsShown(QQuickItem* item, const QStringList& allowedPrefixes = {});
// Fails the test for a translation id left raw on screen ("gui.x.y") and
// for a window that shows no text at all.
void expectNoRawIds(QQuickWindow* window);
// The same, letting through texts that start with one of the prefixes (the
// metadata keys the sample database leaves untranslated on purpose).
void expectNoRawIds(QQuickWindow* window, const QStringList& allowedPrefixes);
// The visible buttons of the light box (the dialogs) whose width is less
// than their text's, as "objectName: text".
QStringList buttonsNarrowerThanTheirTexts(QQuickItem* item);
// Fails the test for each such button of the dialogs the window shows.
void expectDialogButtonsFitTheirTexts(QQuickWindow* window);
// The buttons of the shown dialog's bar from right to left, each as
// "objectName#index" with the index the bar gives it ("?" for none),
// separated by spaces.
std::string dialogButtonsFromTheRight(QQuickWindow* window);
