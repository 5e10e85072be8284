#include "tests/walkthrough/WindowUser.h"

#include "tests/gui/window/WindowTestSupport.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace {

QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void collect(QQuickItem* item, const QString& prefix, const QRectF& visibleArea, QList<QQuickItem*>& found)
{
    if (!item->isVisible())
        return;
    if (item->objectName().startsWith(prefix) && visibleArea.contains(sceneRect(item).center()))
        found << item;
    for (QQuickItem* child : item->childItems())
        collect(child, prefix, visibleArea, found);
}

} // namespace

QQuickItem* WindowUser::root() const
{
    return m_window->contentItem();
}

bool WindowUser::waitFor(const QString& what, const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QTest::qWait(10);
    if (done())
        return true;
    m_lastFailure = QStringLiteral("no %1 within %2 s").arg(what).arg(limitMs / 1000.0);
    return false;
}

void WindowUser::pause(int ms)
{
    QTest::qWait(ms);
}

QQuickItem* WindowUser::item(const QString& name, QQuickItem* from) const
{
    QQuickItem* start = from ? from : root();
    return findVisibleItem(start, name);
}

QList<QQuickItem*> WindowUser::itemsStartingWith(QQuickItem* from, const QString& prefix) const
{
    QList<QQuickItem*> found;
    if (!from)
        return found;
    collect(from, prefix, sceneRect(from), found);
    std::sort(found.begin(), found.end(),
              [](QQuickItem* a, QQuickItem* b) { return sceneRect(a).top() < sceneRect(b).top(); });
    return found;
}

void WindowUser::click(QQuickItem* target)
{
    clickItem(m_window, target);
}

void WindowUser::doubleClick(QQuickItem* target)
{
    // A double click as the window sees one: press, release, then the second
    // press that makes it a double click, and its release.
    QTest::mouseDClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(target));
}

void WindowUser::typeInto(QQuickItem* field, const QString& text)
{
    click(field);
    QTest::qWait(50);
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(m_window, c.toLatin1());
    QTest::keyClick(m_window, Qt::Key_Return);
}
