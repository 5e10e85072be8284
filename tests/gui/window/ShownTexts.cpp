#include "tests/gui/window/ShownTexts.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>

QStringList shownTexts(QQuickItem* item)
{
    QStringList texts;
    const QVariant text = item->property("text");
    if (text.isValid() && item->isVisible())
        texts << text.toString();
    for (QQuickItem* child : item->childItems())
        texts += shownTexts(child);
    return texts;
}

void expectNoRawIds(QQuickWindow* window)
{
    expectNoRawIds(window, {});
}

void expectNoRawIds(QQuickWindow* window, const QStringList& allowedPrefixes)
{
    const QRegularExpression rawId(QStringLiteral("^[A-Za-z]+(\\.[A-Za-z0-9_]+){2,}$"));
    const QStringList texts = shownTexts(window->contentItem());
    EXPECT_FALSE(texts.isEmpty());
    for (const QString& text : texts) {
        if (std::any_of(allowedPrefixes.begin(), allowedPrefixes.end(),
                        [&](const QString& prefix) { return text.startsWith(prefix); }))
            continue;
        EXPECT_FALSE(rawId.match(text).hasMatch()) << "raw id on screen: " << text.toStdString();
    }
}
