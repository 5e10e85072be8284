/*
 * Walks the Qt Quick item tree to tell window tests what a user can read and press. One group of
 * functions gathers visible texts and reports those shaped like untranslated ids; another measures
 * buttons against their texts and lists the button bar's order. The collecting functions only
 * return values, while the expect functions turn each finding into a test failure. Classes, texts
 * and fonts are read by name through Qt's property system, so no QML type needs to be known here.
 */
#include "tests/gui/window/ShownTexts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The item must not be null. A hidden item adds no text, and since isVisible() is the effective
// visibility, everything below it adds none either.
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

QStringList rawIdsShown(QQuickItem* item, const QStringList& allowedPrefixes)
{
    // The whole text must be letters followed by at least two dotted parts: "gui.title.error"
    // matches, while "readme.txt" has one part too few and "Total: 2.50" holds a space.
    const QRegularExpression rawId(QStringLiteral("^[A-Za-z]+(\\.[A-Za-z0-9_]+){2,}$"));
    QStringList raw;
    for (const QString& text : shownTexts(item)) {
        if (std::any_of(allowedPrefixes.begin(), allowedPrefixes.end(),
                        [&](const QString& prefix) { return text.startsWith(prefix); }))
            continue;
        if (rawId.match(text).hasMatch())
            raw << text;
    }
    return raw;
}

void expectNoRawIds(QQuickWindow* window, const QStringList& allowedPrefixes)
{
    EXPECT_FALSE(shownTexts(window->contentItem()).isEmpty());
    for (const QString& text : rawIdsShown(window->contentItem(), allowedPrefixes))
        ADD_FAILURE() << "raw id on screen: " << text.toStdString();
}

// Null and hidden items end the walk, so a button on a hidden page is not measured.
QStringList buttonsNarrowerThanTheirTexts(QQuickItem* item)
{
    QStringList narrow;
    if (!item || !item->isVisible())
        return narrow;
    const QString text = item->property("text").toString();
    if (item->inherits("QQuickAbstractButton") && !text.isEmpty()) {
        const QFontMetricsF metrics(item->property("font").value<QFont>());
        // Measures the bare text in the button's own font; padding is not counted, so a button
        // exactly as wide as its text passes.
        if (item->width() < metrics.horizontalAdvance(text))
            narrow << item->objectName() + QStringLiteral(": ") + text;
    }
    for (QQuickItem* child : item->childItems())
        narrow << buttonsNarrowerThanTheirTexts(child);
    return narrow;
}

void expectDialogButtonsFitTheirTexts(QQuickWindow* window)
{
    auto* box = qobject_cast<QQuickItem*>(window->findChild<QObject*>(QStringLiteral("lightbox")));
    ASSERT_NE(box, nullptr) << "no light box";
    for (const QString& button : buttonsNarrowerThanTheirTexts(box))
        ADD_FAILURE() << "button narrower than its text: " << button.toStdString();
}

namespace {

// Depth first, so the first visible bar wins; hidden branches are not entered.
QQuickItem* shownButtonBar(QQuickItem* item)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == QLatin1String("dialogButtonBar"))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* bar = shownButtonBar(child))
            return bar;
    return nullptr;
}

void collectShownButtons(QQuickItem* item, std::vector<QQuickItem*>& buttons)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickAbstractButton")) {
        buttons.push_back(item);
        // Stops at a button, so anything nested inside one is not listed separately.
        return;
    }
    for (QQuickItem* child : item->childItems())
        collectShownButtons(child, buttons);
}

} // namespace

std::string dialogButtonsFromTheRight(QQuickWindow* window)
{
    auto* box = qobject_cast<QQuickItem*>(window->findChild<QObject*>(QStringLiteral("lightbox")));
    // A window without a light box passes null on here and ends in the same "<no button bar>"
    // answer as a closed dialog.
    QQuickItem* bar = shownButtonBar(box);
    if (!bar)
        return "<no button bar>";
    std::vector<QQuickItem*> buttons;
    collectShownButtons(bar, buttons);
    // Compares left edges in scene coordinates, as buttons may have different parents: edges at
    // 300 and 180 put the one at 300 first.
    std::sort(buttons.begin(), buttons.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).x() > b->mapToScene(QPointF()).x();
    });
    QStringList named;
    for (QQuickItem* button : buttons) {
        const QVariant index = button->property("buttonIndex");
        named << button->objectName() + QLatin1Char('#')
                     + (index.isValid() ? QString::number(index.toInt()) : QStringLiteral("?"));
    }
    return named.join(QLatin1Char(' ')).toStdString();
}
