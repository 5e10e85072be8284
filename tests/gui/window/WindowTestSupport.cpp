#include "tests/gui/window/WindowTestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>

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

void collectCutTexts(QQuickItem* item, const QRectF& area, QStringList& cut)
{
    if (!item->isVisible() || item->opacity() == 0)
        return;
    const QString text = item->property("text").toString();
    if (item->inherits("QQuickText") && !text.isEmpty()) {
        const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (item->property("truncated").toBool())
            cut << QStringLiteral("elided: ") + text;
        else if (!area.contains(shown.adjusted(1, 1, -1, -1)))
            cut << QStringLiteral("outside: ") + text;
    }
    for (QQuickItem* child : item->childItems())
        collectCutTexts(child, area, cut);
}

// Whether the item's place waits for a layout (its own or one above it)
// that the window runs before its next frame.
bool awaitsLayout(const QQuickItem* item)
{
    for (; item; item = item->parentItem())
        if (QQuickTest::qIsPolishScheduled(item))
            return true;
    return false;
}

} // namespace

QStringList cutTexts(QQuickItem* item, const QRectF& area)
{
    QStringList cut;
    collectCutTexts(item, area.isNull() ? QRectF(QPointF(0, 0), item->window()->size()) : area, cut);
    return cut;
}

QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    return findBelow(item, name, false);
}

QQuickItem* findVisibleItem(QQuickItem* item, const QString& name)
{
    return findBelow(item, name, true);
}

void clickItem(QQuickWindow* window, QQuickItem* item, Qt::MouseButton button)
{
    // A view, positioner or layout places its items on the window's next
    // frame, which the user sees first: a click computed before it lands on
    // whatever lies there now. A closed menu's list does not lay out, so
    // entries that grew from height 0 while it was closed (shown once the
    // chair's level arrived) lie stacked at one place when it opens, the
    // last one on top, until its first frame.
    QPointer<QQuickItem> target = item;
    serveUntil([&] { return !target || !awaitsLayout(target); }, 5000);
    if (!target)
        return;
    QTest::mouseClick(window, button, Qt::NoModifier,
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

bool openMenu(QQuickWindow* window, const QString& menu)
{
    QObject* popup = window->findChild<QObject*>(menu);
    QQuickItem* title = findVisibleItem(window->contentItem(), menu + QStringLiteral("Title"));
    if (!popup || !title)
        return false;
    // A press just after a popup closed may only end that popup.
    for (int attempt = 0; attempt < 3 && !popup->property("opened").toBool(); ++attempt) {
        clickItem(window, title);
        serveUntil([popup] { return popup->property("opened").toBool(); }, 1000);
    }
    return popup->property("opened").toBool();
}

bool chooseFromMenu(QQuickWindow* window, const QString& menu, const QString& entry)
{
    if (!openMenu(window, menu))
        return false;
    QQuickItem* item = nullptr;
    if (!serveUntil([&] {
            item = findVisibleItem(window->contentItem(), entry);
            return item && item->isEnabled();
        }, 5000))
        return false;
    QSignalSpy triggered(item, SIGNAL(triggered()));
    clickItem(window, item);
    return !triggered.isEmpty();
}

namespace {

// The open menu's entry that opens that submenu (a Menu inside a Menu shows
// as an entry whose subMenu it is), or null.
QQuickItem* submenuEntry(QQuickItem* item, QObject* submenu)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->property("subMenu").value<QObject*>() == submenu)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = submenuEntry(child, submenu))
            return found;
    return nullptr;
}

} // namespace

::testing::AssertionResult chooseFromSubmenu(QQuickWindow* window, const QString& menu, const QString& submenu,
                                             const QString& text)
{
    QObject* inner = window->findChild<QObject*>(submenu);
    if (!inner || !openMenu(window, menu))
        return ::testing::AssertionFailure() << "no menu " << menu.toStdString() << " or " << submenu.toStdString();
    QQuickItem* opener = nullptr;
    if (!serveUntil([&] { return (opener = submenuEntry(window->contentItem(), inner)) && opener->isEnabled(); }, 5000))
        return ::testing::AssertionFailure() << "the entry of " << submenu.toStdString()
                                             << (opener ? " is disabled" : " never shows");
    clickItem(window, opener);
    if (!serveUntil([inner] { return inner->property("opened").toBool(); }, 5000))
        return ::testing::AssertionFailure() << submenu.toStdString() << " never opens";
    QQuickItem* entry = nullptr;
    if (!serveUntil([&] { return (entry = itemWithText(window->contentItem(), text)) && entry->isEnabled(); }, 5000)) {
        QStringList shown;
        for (int i = 0; i < inner->property("count").toInt(); ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(inner, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            shown << (item ? item->property("text").toString() : QStringLiteral("?"));
        }
        return ::testing::AssertionFailure() << "no entry \"" << text.toStdString() << "\" in "
                                             << submenu.toStdString() << ": " << shown.join(", ").toStdString();
    }
    QSignalSpy triggered(entry, SIGNAL(triggered()));
    clickItem(window, entry);
    if (triggered.isEmpty())
        return ::testing::AssertionFailure() << "the click on \"" << text.toStdString() << "\" did not trigger it";
    return ::testing::AssertionSuccess();
}

bool answerFileDialog(QObject* dialog, const QStringList& urls)
{
    if (!dialog || !serveUntil([dialog] { return dialog->property("isOpen").toBool(); }, 5000))
        return false;
    if (!QMetaObject::invokeMethod(dialog, "finish", Q_ARG(QVariant, !urls.isEmpty()),
                                   Q_ARG(QVariant, QVariant(urls)), Q_ARG(QVariant, QVariant(QString()))))
        return false;
    // The platform dialog's window blocks the main window until it is gone.
    return serveUntil([] { return QGuiApplication::modalWindow() == nullptr; }, 5000);
}

bool answerFileDialog(QQuickWindow* window, const QStringList& urls)
{
    return answerFileDialog(window->findChild<QObject*>(QStringLiteral("fileDialog")), urls);
}

OwnProcessRun runTestInOwnProcess(const QString& filter, int limitMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_also_run_disabled_tests")});
    OwnProcessRun run;
    if (!child.waitForStarted())
        return run;
    run.finished = child.waitForFinished(limitMs);
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.exitCode = child.exitCode();
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}
