#pragma once

// What the window tests share beside ShownTexts.h: waiting while serving
// events, and finding and clicking items in a real window.
#include <QElapsedTimer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

class QObject;
class QQuickItem;
class QQuickWindow;

// What a test run in a process of its own left.
struct OwnProcessRun
{
    bool finished = false; // within its limit
    int exitCode = -1;
    QString output; // its stdout and stderr, merged
    bool passed() const { return finished && exitCode == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test")); }
};
// Runs the one (disabled) test of this executable that filter names in a
// child process, whichever shard this process is; killed after limitMs.
OwnProcessRun runTestInOwnProcess(const QString& filter, int limitMs = 180000);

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
// The visible texts below item that Qt elided or that stick out of area
// (scene coordinates; the window when null), each as "elided: <text>" or
// "outside: <text>".
QStringList cutTexts(QQuickItem* item, const QRectF& area = QRectF());
// Clicks the middle of the item where the window shows it: once no layout
// that places it is pending.
void clickItem(QQuickWindow* window, QQuickItem* item, Qt::MouseButton button = Qt::LeftButton);
// Opens the menu bar's menu of that object name by a click on its title;
// false when it does not open.
bool openMenu(QQuickWindow* window, const QString& menu);
// Opens that menu and clicks its entry, as the user does; false when either
// never shows or the click did not trigger the entry.
bool chooseFromMenu(QQuickWindow* window, const QString& menu, const QString& entry);
// Opens that menu, then its submenu of that object name by a click on its
// entry, and clicks the submenu's entry showing that text.
::testing::AssertionResult chooseFromSubmenu(QQuickWindow* window, const QString& menu, const QString& submenu,
                                             const QString& text);
// Answers the main window's file dialog ("fileDialog") through its own
// interface once it is open: the chosen URLs, or a cancel when empty.
// False when it never opened.
bool answerFileDialog(QQuickWindow* window, const QStringList& urls);
// The same for that file dialog.
bool answerFileDialog(QObject* dialog, const QStringList& urls);
