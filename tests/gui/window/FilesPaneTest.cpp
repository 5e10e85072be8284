// The start page's files pane in a real window: the recent files through
// both proxies, the favourites switch, texts from the translation files,
// the drop rules, and its screenshot.
#include "tests/gui/FakeKivoEngine.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/gui/window/ScreenshotCheck.h"

#include "gui/bridge/GuiIO.h"
#include "gui/registration/QmlRegistration.h"
#include "gui/models/RecentFilesModel.h"
#include "gui/models/RecentFilesStack.h"
#include "gui/models/StandardFileSortFilterProxyModel.h"

#include "KivoCommon/qdx/Translators.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One stored entry of the recent files; the time is text in ISO order, year first.
QJsonObject recent(const QString& name, const QString& opened, bool favourite)
{
    return {{"filename", name}, {"lastOpened", opened}, {"favourite", favourite}};
}

// Every visible text of the view, for the check that no id shows raw.
void collectTexts(QQuickItem* item, QStringList& texts)
{
    // A hidden item ends the walk for its whole subtree, so texts that nobody can see are not
    // checked.
    if (!item || !item->isVisible())
        return;
    // An item without the property gives an invalid value, which the type check drops, so any kind
    // of item can be asked.
    for (const char* property : {"text", "placeholderText"}) {
        const QVariant value = item->property(property);
        if (value.type() == QVariant::String && !value.toString().isEmpty())
            texts << value.toString();
    }
    for (QQuickItem* child : item->childItems())
        collectTexts(child, texts);
}

// Runs the pane on the real recent files models and a real GuiIO, with only the engine faked. Each
// test gets a newly stored list and a new view, so a changed star or filter does not reach the
// next test.
class FilesPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the pane loads, because its texts are looked up as the bindings are
        // first evaluated.
        installTranslators();
        // The shared search field reads the program's enums.
        QmlRegistration::registerAll();
        // Stored before the stack is built, so that its model finds the list. The entries are
        // deliberately out of date order: by time they run trial-seat, chair-grey, chair-blue,
        // spare, old-setup, and three of them are favourites.
        QSettings().setValue(QString::fromLatin1(RecentFilesModel::SettingsKey),
                             QJsonArray{recent("/configs/workshop/chair-blue.kci", "2026-11-02T09:15:00.000", true),
                                        recent("/configs/workshop/chair-grey.kci", "2026-12-20T16:40:00.000", false),
                                        recent("/configs/archive/old-setup.kci", "2026-03-11T11:05:00.000", true),
                                        recent("/configs/clinic/trial-seat.kci", "2026-12-27T08:30:00.000", true),
                                        recent("/configs/clinic/spare.kci", "2026-06-01T14:00:00.000", false)});
        stack = std::make_unique<RecentFilesStack>();
        // Shares the model and sort proxy of the stack, so a filter chosen through io changes the
        // rows the pane lists.
        io = std::make_unique<GuiIO>(&engine, nullptr, stack->model(), stack->sortProxy());
        view = std::make_unique<QQuickView>();
        // Both names must be set before setSource, as the bindings read them while loading. The
        // context does not own the objects.
        view->rootContext()->setContextProperty(QStringLiteral("io"), io.get());
        view->rootContext()->setContextProperty(QStringLiteral("filesModel"), stack->filesModel());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(640, 420);
        view->setSource(QUrl(QStringLiteral("qrc:/gui/mainwindow/FileOpenPane.qml")));
        // A failed load ends the setup with the first QML error, and the test body does not run.
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // Goes against the order of building: the view uses io and the files model, and io uses the
    // stack's models. It also runs after a failed setup, where resetting an empty pointer does
    // nothing.
    void TearDown() override
    {
        view.reset();
        io.reset();
        stack.reset();
        QSettings().remove(QString::fromLatin1(RecentFilesModel::SettingsKey));
    }

    QQuickItem* item(const char* name) const { return findItem(view->rootObject(), QLatin1String(name)); }
    // Reads the model handed to the pane, not the drawn rows, so the result does not depend on
    // which delegates exist.
    QStringList shownFiles() const
    {
        QStringList names;
        const auto* model = stack->filesModel();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data(RecentFilesModel::FilenameRole).toString();
        return names;
    }

    // Declared first and so destroyed last, since io keeps working on its address.
    FakeKivoEngine engine;
    std::unique_ptr<RecentFilesStack> stack;
    std::unique_ptr<GuiIO> io;
    std::unique_ptr<QQuickView> view;
};

} // namespace

TEST_F(FilesPane, ShowsFavouritesNewestFirstWithTranslatedTexts)
{
    QQuickItem* favourites = item("favouritesFilterButton");
    ASSERT_NE(favourites, nullptr);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                      favourites->mapToScene(QPointF(favourites->width() / 2, favourites->height() / 2)).toPoint());
    // The click has to reach io, not only change the look of the button.
    EXPECT_EQ(io->selectedFilesFilter(), Enums::RecentFilesFilter_Favourites);
    // Without chair-grey and spare, the favourites follow by date: 27 December, 2 November, 11
    // March.
    EXPECT_EQ(shownFiles(), (QStringList{"/configs/clinic/trial-seat.kci", "/configs/workshop/chair-blue.kci",
                                         "/configs/archive/old-setup.kci"}));
    QQuickItem* list = item("recentFilesList");
    ASSERT_NE(list, nullptr);
    // The list view may take up the change later than the model does, so its count is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 3; }));
    EXPECT_EQ(list->property("currentIndex").toInt(), -1);
    // The pointer off the buttons, so no tool tip covers the picture.
    QTest::mouseMove(view.get(), QPoint(view->width() - 5, view->height() - 5));
    QTest::qWait(100);

    QStringList texts;
    collectTexts(view->rootObject(), texts);
    // Two known texts show that the walk found something and the translations are loaded; with an
    // empty list the loop below would pass unnoticed.
    EXPECT_TRUE(texts.contains(QStringLiteral("Open file"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Filter files"))) << texts.join('|').toStdString();
    for (const QString& text : texts) {
        // A text starting with "gui." is an untranslated id, and "%1" is a placeholder that was
        // never filled.
        EXPECT_FALSE(text.startsWith(QLatin1String("gui.")) || text.contains(QLatin1String("%1")))
            << text.toStdString();
    }

    const QImage shot = saveScreenshot(view.get(), QStringLiteral("files-pane-favourites"));
    EXPECT_EQ(shot.size(), view->size() * view->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);

    // Back to all files, newest first again.
    QQuickItem* all = item("allFilesButton");
    ASSERT_NE(all, nullptr);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                      all->mapToScene(QPointF(all->width() / 2, all->height() / 2)).toPoint());
    // The count tells the two filters apart, because trial-seat comes first in both.
    EXPECT_EQ(shownFiles().size(), 5);
    EXPECT_EQ(shownFiles().first(), QStringLiteral("/configs/clinic/trial-seat.kci"));
}

TEST_F(FilesPane, TheStarAndTheFilterBoxWorkThroughTheProxies)
{
    QQuickItem* box = item("filesFilterBox");
    ASSERT_NE(box, nullptr);
    box->setProperty("text", QStringLiteral("clinic"));
    EXPECT_EQ(stack->filesModel()->filterString(), QStringLiteral("clinic"));
    // The word stands only in the directory of trial-seat and spare, so the filter has to look at
    // the whole path. The rows are given time to follow the text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownFiles().size() == 2; }, 3000));
    const QImage shot = saveScreenshot(view.get(), QStringLiteral("files-pane-filtered"));
    EXPECT_GE(distinctColours(shot), 16);

    // The second row is the spare file, not a favourite: its star marks it.
    QQuickItem* list = item("recentFilesList");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 2; }));
    // Rows count from 0: trial-seat is the newer and has row 0, spare has row 1.
    QQuickItem* row = findItem(view->rootObject(), QStringLiteral("fileDelegate_1"));
    ASSERT_NE(row, nullptr);
    // Searched below the row, so the star of another row cannot be found by mistake.
    QQuickItem* star = findItem(row, QStringLiteral("favouriteStar"));
    ASSERT_NE(star, nullptr);
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                      star->mapToScene(QPointF(star->width() / 2, star->height() / 2)).toPoint());
    // Looks in the source model, where the entry has another place than in the list. A row wrongly
    // mapped back through the proxies would mark another file and leave spare unmarked.
    const auto& entries = stack->model()->entries();
    const auto spare = std::find_if(entries.begin(), entries.end(), [](const RecentFileEntry& e) {
        return e.filename == QLatin1String("/configs/clinic/spare.kci");
    });
    ASSERT_NE(spare, entries.end());
    EXPECT_TRUE(spare->favourite);
}

TEST_F(FilesPane, ADropOpensConfigurationFilesOnlyWhenAllAre)
{
    QQuickItem* drop = item("fileOpenDropArea");
    ASSERT_NE(drop, nullptr);
    const auto collect = [&](const QStringList& urls) {
        QVariantList list;
        for (const QString& url : urls)
            list << QUrl(url);
        QVariant accepted;
        // A QML function without declared types takes and returns QVariant, so the list is wrapped
        // and the answer unwrapped.
        EXPECT_TRUE(QMetaObject::invokeMethod(drop, "collect", Q_RETURN_ARG(QVariant, accepted),
                                              Q_ARG(QVariant, QVariant(list))));
        return accepted.toBool();
    };
    struct Case
    {
        QStringList urls;
        bool accepted;
    };
    // One unsuitable file refuses the whole drop; so do an upper-case suffix, an address that is
    // no local file, and an empty drop.
    const std::vector<Case> cases = {
        {{"file:///configs/a.kci", "file:///configs/b.kci"}, true},
        {{"file:///configs/a.kci", "file:///configs/notes.txt"}, false},
        {{"file:///configs/UPPER.KCI"}, false},
        {{"http://example.invalid/a.kci"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.urls.join(',').toStdString());
        EXPECT_EQ(collect(c.urls), c.accepted);
        // Empties what the engine has gathered so far, so the count below covers this case alone.
        engine.takeItems();
        // Called after a refusal too: the second case must open nothing, not the two files
        // accepted in the first.
        EXPECT_TRUE(QMetaObject::invokeMethod(drop, "openCollected"));
        EXPECT_EQ(engine.takeItems().size(), c.accepted ? size_t(c.urls.size()) : 0u);
    }
}
