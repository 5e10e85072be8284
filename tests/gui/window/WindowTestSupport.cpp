#include "tests/gui/window/WindowTestSupport.h"

#include <QQuickItem>
#include <QQuickWindow>

QQuickItem* itemWithText(QQuickItem* item, const QString& text)
{
    if (item->isVisible() && item->property("text").toString() == text && item->inherits("QQuickAbstractButton"))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = itemWithText(child, text))
            return found;
    return nullptr;
}

namespace {

QQuickItem* findBelow(QQuickItem* item, const QString& name, bool visibleOnly)
{
    if (!item || (visibleOnly && !item->isVisible()))
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findBelow(child, name, visibleOnly))
            return found;
    return nullptr;
}

} // namespace

QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    return findBelow(item, name, false);
}

QQuickItem* findVisibleItem(QQuickItem* item, const QString& name)
{
    return findBelow(item, name, true);
}

void clickItem(QQuickWindow* window, QQuickItem* item)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}
