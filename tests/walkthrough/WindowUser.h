#pragma once

#include <QList>
#include <QString>

#include <functional>

class QQuickItem;
class QQuickWindow;

// What a user does to a window: clicks and keys delivered through Qt's
// test events at the items found by object name, and bounded waits while
// the window serves its events. A failed wait leaves its reason in
// lastFailure().
//
// Thread affinity: the GUI thread.
class WindowUser
{
public:
    explicit WindowUser(QQuickWindow* window) : m_window(window) {}

    QQuickWindow* window() const { return m_window; }
    QQuickItem* root() const;

    // Serves events until done() holds, at most limitMs; false (and the
    // reason "no <what> within N s") when it never did.
    bool waitFor(const QString& what, const std::function<bool()>& done, int limitMs);
    // Serves events for that long.
    static void pause(int ms);
    // The first visible item of that name below from (the window's root
    // when null), or null.
    QQuickItem* item(const QString& name, QQuickItem* from = nullptr) const;
    // The visible items below from whose names start with prefix, top to
    // bottom, within the visible part of from.
    QList<QQuickItem*> itemsStartingWith(QQuickItem* from, const QString& prefix) const;

    void click(QQuickItem* target);
    void doubleClick(QQuickItem* target);
    // Clicks into the field, selects what it holds, types text, then Return.
    void typeInto(QQuickItem* field, const QString& text);

    QString lastFailure() const { return m_lastFailure; }
    void setFailure(const QString& reason) { m_lastFailure = reason; }

private:
    QQuickWindow* m_window;
    QString m_lastFailure;
};
