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

QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

QQuickItem* findVisibleItem(QQuickItem* item, const QString& name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findVisibleItem(child, name))
            return found;
    return nullptr;
}

void clickItem(QQuickWindow* window, QQuickItem* item)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}
