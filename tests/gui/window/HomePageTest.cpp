// The home page in a real window over documents (without a program) of a
// real engine that never starts: a chair without active errors (the green ring), and a file
// whose log holds a record from before the chair's clock was set (its
// right column stays empty); names from outside show as plain text.
#include "tests/gui/window/DialogScene.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "KivoCommon/system/System.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<Kivo::SystemLog> logEntry(uint8_t code, bool clockSet, int sortOrder)
{
    Kivo::EventLogRecord record;
    record.seconds = 400000000u - uint32_t(sortOrder) * 100000u;
    record.clockSet = clockSet;
    record.shown = true;
    record.code = code;
    return std::make_shared<Kivo::SystemLog>(std::move(record), sortOrder);
}

QStringList texts(QQuickItem* root, const QString& name)
{
    QStringList found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found << root->property("text").toString();
    for (QQuickItem* child : root->childItems())
        found << texts(child, name);
    return found;
}

} // namespace

TEST(HomePage, AChairWithoutActiveErrorsShowsTheGreenRing)
{
    DialogScene scene;
    ASSERT_TRUE(scene.isReady());
    auto system = std::make_shared<Kivo::System>();
    system->setRemoteChair(QStringLiteral("02:4B:C1:DA:71:13"), QStringLiteral("Power chair A"));
    system->setEventLog({logEntry(3, true, 1), logEntry(6, false, 0)}, true);
    scene.engine.addDocument(system);
    QQuickItem* page = scene.show(QStringLiteral("home/HomePage.qml"),
                                  {{QStringLiteral("documentHandle"), int(system->handle())},
                                   {QStringLiteral("documentType"), 1},
                                   {QStringLiteral("supportsStats"), true}});
    ASSERT_NE(page, nullptr);
    scene.settle(400);
    QQuickItem* ring = DialogScene::find(page, QStringLiteral("activeErrorsRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->property("border").value<QObject*>()->property("color").value<QColor>(), QColor("#5db734"));
    EXPECT_EQ(texts(page, QStringLiteral("activeErrorsText")), QStringList{qtTrId("gui.status.no_active_errors")});
    // Two records: the one from before the clock was set has no date text.
    const QStringList groupings = texts(page, QStringLiteral("eventGrouping"));
    ASSERT_EQ(groupings.size(), 2);
    EXPECT_TRUE(groupings.contains(QString())) << groupings.join('|').toStdString();
    EXPECT_EQ(groupings.filter(QStringLiteral("@")).size(), 0);
    const QImage shot = saveScreenshot(scene.window(), QStringLiteral("home-page-no-errors"));
    EXPECT_EQ(shot.size(), scene.window()->size() * scene.window()->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(scene.window());

    // The fake engine offers no live diagnostics: the button says so.
    QQuickItem* live = DialogScene::find(page, QStringLiteral("homeLiveDiagnosticsButton"));
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->property("disabled").toBool());
    EXPECT_EQ(live->property("whyDisabled").toString(), qtTrId("gui.live_diagnostics.disabled.none_supported"));
}

TEST(HomePage, AFileHasNoActiveErrorRowAndItsNameIsPlainText)
{
    DialogScene scene;
    ASSERT_TRUE(scene.isReady());
    auto system = std::make_shared<Kivo::System>();
    system->setEventLog({logEntry(3, true, 0)}, true);
    system->setIsFile(true);
    system->setPath(QStringLiteral("/tmp/Chair <b>A & B.kci"));
    scene.engine.addDocument(system);
    QQuickItem* page = scene.show(QStringLiteral("home/HomePage.qml"),
                                  {{QStringLiteral("documentHandle"), int(system->handle())},
                                   {QStringLiteral("documentType"), 2},
                                   {QStringLiteral("supportsStats"), true}});
    ASSERT_NE(page, nullptr);
    scene.settle(400);
    QQuickItem* row = DialogScene::find(page, QStringLiteral("activeErrorsRow"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isVisible()) << "files show no active errors";
    ASSERT_NE(DialogScene::find(page, QStringLiteral("homePageFile")), nullptr);
    QObject* data = page->property("homeScreenData").value<QObject*>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->property("name").toString(), QStringLiteral("Chair <b>A & B.kci"));
    // Without a program the stamps are unknown.
    EXPECT_EQ(texts(page, QStringLiteral("homeLastModified")),
              QStringList{qtTrId("gui.home.last_modified").arg(qtTrId("gui.general.unknown"))});
    // As wide as in the program at its start size (the window less the
    // document's menu): every text whole, within the page's width.
    scene.window()->resize(1024 - 270, 750);
    scene.settle();
    QQuickItem* body = DialogScene::find(page, QStringLiteral("homePageFile"));
    const QRectF columns(body->mapToScene(QPointF(0, 0)).x(), -1e6, body->width(), 2e6);
    EXPECT_EQ(cutTexts(body, columns).join(QStringLiteral(" | ")).toStdString(), "");
    const QImage shot = saveScreenshot(scene.window(), QStringLiteral("home-page-file"));
    EXPECT_EQ(shot.size(), scene.window()->size() * scene.window()->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(scene.window());
}
