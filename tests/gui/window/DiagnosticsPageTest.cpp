// The diagnostics page of a file document in a real window, on a real
// engine that never starts: no reset buttons, no statistics, the banner of
// no active errors, the filter box down to no match and back, and the
// images the page names.
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/support/SampleQdx.h"

#include "gui/bridge/GuiIO.h"
#include "gui/registration/QmlRegistration.h"

#include "engine/core/KivoEngine.h"
#include "engine/state/GlobalState.h"

#include "KivoCommon/qdx/Translators.h"
#include "KivoCommon/system/System.h"

#include <QAbstractItemModel>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The page reads its handle from the context property pageHandle and the light box takes its
// signals from io, so both must be set on the root context before this text is instantiated.
const char* const Page = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/gui/dialogs"
import "qrc:/gui/diagnostics"
Window {
    width: 1000
    height: 700
    visible: true
    DiagnosticsPage { anchors.fill: parent; documentHandle: pageHandle }
    LightBox { id: lightbox; anchors.fill: parent; signalObject: io }
}
)";

// Entries get older as sortOrder grows: 0 gives 400000000 seconds, 1 gives 399910000 and 2 gives
// 399820000. The step of 90000 seconds is 25 hours, so no two entries share a day. The subtraction
// is unsigned, so sortOrder must stay small and not negative.
std::shared_ptr<Kivo::SystemLog> logEntry(uint8_t code, uint8_t subcode, int sortOrder)
{
    Kivo::EventLogRecord record;
    record.seconds = 400000000u - uint32_t(sortOrder) * 90000u;
    record.clockSet = true;
    record.shown = true;
    record.code = code;
    record.subcode = subcode;
    return std::make_shared<Kivo::SystemLog>(std::move(record), sortOrder);
}

} // namespace

TEST(DiagnosticsPage, AFileDocumentShowsItsEventsWithoutResetButtonsOrStatistics)
{
    installTranslators();
    QmlRegistration::registerAll();
    KivoTest::sampleQdx();
    KivoEngine engine; // never started
    // Entry 0 stands for the chair's document; the file comes after it.
    engine.addDocument(Kivo::System::create());
    const auto file = Kivo::System::create();
    file->setPath(QStringLiteral("/configs/workshop/chair-blue.kci"));
    // The entries are handed over with sort orders 2, 1 and 0, and their codes 3, 6 and 1 come
    // back in the check of the row codes below.
    file->setEventLog({logEntry(3, 1, 2), logEntry(6, 0, 1), logEntry(1, 0, 0)}, true);
    engine.addDocument(file);
    GlobalState globalState(&engine);
    GuiIO io(&engine, &globalState, nullptr, nullptr);
    ASSERT_FALSE(io.isConnectionDocument(file->handle()));

    // Declared after the engine, the global state and the bridge, so that it is destroyed before
    // them and no binding outlives an object it reads.
    QQmlEngine qml;
    qml.rootContext()->setContextProperty(QStringLiteral("io"), &io);
    qml.rootContext()->setContextProperty(QStringLiteral("globalState"), &globalState);
    qml.rootContext()->setContextProperty(QStringLiteral("kivoEngineInstance"), &engine);
    qml.rootContext()->setContextProperty(QStringLiteral("pageHandle"), int(file->handle()));
    QQmlComponent component(&qml);
    component.setData(Page, QUrl(QStringLiteral("qrc:/diagnostics-file-page.qml")));
    // create() hands ownership to the caller and returns null when the text or one of its imports
    // fails to load; the error string then tells why. The root must go before the QML engine,
    // which the order of declaration ensures.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* content = window->contentItem();

    QQuickItem* events = findItem(content, "eventsList");
    ASSERT_NE(events, nullptr);
    // The list fills while events are served, so the rows are inspected only once all three are
    // there.
    ASSERT_TRUE(serveUntil([&] { return events->property("count").toInt() == 3; }));
    EXPECT_FALSE(findItem(content, "clearEventsButton")->isVisible());
    EXPECT_FALSE(findItem(content, "statsList")->isVisible());
    EXPECT_EQ(findItem(content, "noStatsText")->property("text").toString(),
              qtTrId("gui.screens.chair_log.no_stats_file"));
    EXPECT_TRUE(findItem(content, "noActiveErrorsBanner")->isVisible());
    // The counts follow after each burst of changes.
    EXPECT_TRUE(serveUntil([&] {
        // The number 3 picks the plural form as well as filling in the count, so the expected text
        // follows the installed translation.
        return findItem(content, "totalEvents")->property("text").toString()
            == qtTrId("gui.screens.chair_log.total_number_of_events", 3);
    }, 3000)) << findItem(content, "totalEvents")->property("text").toString().toStdString();
    EXPECT_FALSE(findItem(content, "filteredEvents")->isVisible());
    // Below the OEM level an error shows its code alone, and other events none.
    QStringList codes;
    // Children of the list's content item that hold no eventCode are passed over, as a list view
    // may keep other items there besides its rows.
    for (QQuickItem* row : events->property("contentItem").value<QQuickItem*>()->childItems())
        if (QQuickItem* code = findItem(row, "eventCode"))
            codes << code->property("text").toString();
    // The order of child items need not be the order of the rows, so the texts are sorted before
    // they are compared. The entry with code 6 gives the empty text, which sorts first.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"", "FC 1", "FC 3"}));
    QTest::qWait(200);
    const QImage shot = saveScreenshot(window, QStringLiteral("diagnostics-page-file"));
    // Window sizes are in logical pixels and the image is in device pixels: at a ratio of 2, 1000
    // by 700 becomes 2000 by 1400.
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    // A blank or single-coloured window would pass the size check but not this one.
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(window);

    // Nothing matches: the page says so and offers to clear the filter.
    QQuickItem* field = findItem(findItem(content, "eventsFilter"), "filterField");
    // Setting the property stands for typing, so the test needs no keyboard focus in the field.
    field->setProperty("text", QStringLiteral("no such event"));
    ASSERT_TRUE(serveUntil([&] { return findItem(content, "noMatchingEvents")->isVisible(); }, 3000));
    EXPECT_TRUE(findItem(content, "filteredEvents")->isVisible());
    QQuickItem* clear = findItem(content, "clearFilterButton");
    ASSERT_TRUE(clear && clear->isVisible());
    QTest::qWait(100);
    const QImage none = saveScreenshot(window, QStringLiteral("diagnostics-page-no-match"));
    EXPECT_GE(distinctColours(none), 16);
    expectNoRawIds(window);
    clickItem(window, clear);
    // The click has to empty the field at once, while the list and the message are given time to
    // follow.
    EXPECT_EQ(field->property("text").toString(), QString());
    ASSERT_TRUE(serveUntil([&] { return events->property("count").toInt() == 3; }));
    EXPECT_TRUE(serveUntil([&] { return !findItem(content, "noMatchingEvents")->isVisible(); }, 3000));
}

TEST(DiagnosticsPage, ItsImagesAreThereWithTheirSizes)
{
    const struct
    {
        const char* path;
        QSize size;
    } images[] = {
        {":/gui/res/icons/i-reset-stats.png", {16, 16}},
        {":/gui/res/icons/i-reset-stats-disabled.png", {16, 16}},
        {":/gui/res/icons/i-info-no-active-events.png", {32, 32}},
    };
    for (const auto& image : images) {
        SCOPED_TRACE(image.path);
        // An image that is missing or can't be decoded loads as a null image of size 0 by 0, so
        // the size check catches that too.
        const QImage loaded(QString::fromLatin1(image.path));
        EXPECT_EQ(loaded.size(), image.size);
    }
}
