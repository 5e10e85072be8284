// The recent-files list: its rows, what is saved and when, the list stored
// by an earlier version, and the two proxies the files pane looks through.
#include "gui/models/RecentFilesModel.h"
#include "gui/models/StandardFileSortFilterProxyModel.h"

#include "tests/common/system/SystemTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

#include <gtest/gtest.h>

namespace {

// Taken from the model, so the tests read and write the same settings entry that it loads and
// saves.
const QString Key = QString::fromLatin1(RecentFilesModel::SettingsKey);

class RecentFilesModelTest : public ::testing::Test
{
protected:
    // Removed before each test as well as after it, so a list left by an interrupted run cannot
    // turn up as extra rows.
    void SetUp() override { QSettings().remove(Key); }
    void TearDown() override { QSettings().remove(Key); }

    // Builds one record in the stored form. The time goes in as text, which lets a test fix it to
    // the millisecond.
    static QJsonObject entry(const QString& name, const QString& opened, bool favourite)
    {
        return {{"filename", name}, {"lastOpened", opened}, {"favourite", favourite}};
    }
    static void store(const QJsonArray& array) { QSettings().setValue(Key, array); }
    // A missing key or a value of an unrelated type also gives an empty array, so an empty result
    // alone does not prove that a list was saved.
    static QJsonArray stored() { return QSettings().value(Key).toJsonArray(); }
};

} // namespace

TEST_F(RecentFilesModelTest, AddingAListedFileGivesASecondRowAndIsSaved)
{
    RecentFilesModel model;
    model.add(QStringLiteral("/data/chair.kci"));
    // The URL is reduced to the same local path, yet add does not look for an existing entry.
    // Reusing a row is what touch does.
    model.add(QStringLiteral("file:///data/chair.kci"));
    ASSERT_EQ(model.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(model.data(model.index(row), RecentFilesModel::FilenameRole).toString(),
                  QStringLiteral("/data/chair.kci"));
        EXPECT_FALSE(model.data(model.index(row), RecentFilesModel::FavouriteRole).toBool());
        // The test never creates the file, and a path is listed whether or not it exists.
        EXPECT_FALSE(model.data(model.index(row), RecentFilesModel::ExistsRole).toBool());
    }
    const QJsonArray saved = stored();
    ASSERT_EQ(saved.size(), 2);
    const QJsonObject first = saved.at(0).toObject();
    EXPECT_EQ(first.value("filename").toString(), QStringLiteral("/data/chair.kci"));
    // The fallback is true, so the check fails if the flag was not written at all instead of
    // passing by default.
    EXPECT_FALSE(first.value("favourite").toBool(true));
    // The time as ISO 8601 with milliseconds, read back as the same instant.
    const QDateTime opened = QDateTime::fromString(first.value("lastOpened").toString(), Qt::ISODateWithMs);
    // Equality needs the milliseconds to be saved: cut to whole seconds, the time read back could
    // be up to 999 ms behind the row's.
    EXPECT_EQ(opened, model.data(model.index(0), RecentFilesModel::LastOpenedRole).toDateTime());
    EXPECT_TRUE(first.value("lastOpened").toString().contains(QLatin1Char('.')));
}

TEST_F(RecentFilesModelTest, TouchFindsTheStoredPathThroughItsUrlButRemoveDoesNot)
{
    // Stored before the model is built, because the constructor loads the list.
    store({entry("/data/a.kci", "2026-01-02T03:04:05.006", false)});
    RecentFilesModel model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.touch(QStringLiteral("file:///data/a.kci"));
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_EQ(changed.count(), 1);
    // A listed file keeps its row, and only its time is announced as changed.
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{RecentFilesModel::LastOpenedRole});
    EXPECT_GT(model.data(model.index(0), RecentFilesModel::LastOpenedRole).toDateTime(),
              QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)));
    // removeFile compares the text as it stands, so the URL finds nothing and the row stays.
    // Callers have to pass the path as FilenameRole gives it.
    model.removeFile(QStringLiteral("file:///data/a.kci"));
    EXPECT_EQ(model.rowCount(), 1);
    model.removeFile(QStringLiteral("/data/a.kci"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(stored().isEmpty());
    // An unlisted file is added.
    model.touch(QStringLiteral("/data/b.kci"));
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(RecentFilesModelTest, EditsAreCheckedAndOnlyRealChangesAreWritten)
{
    store({entry("/data/a.kci", "2026-01-02T03:04:05.006", true), entry("/data/b.kci", "", false)});
    RecentFilesModel model;
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.data(model.index(1), RecentFilesModel::LastOpenedRole).toDateTime().isValid());
    // Anything written now would replace the marker.
    QSettings().setValue(Key, QByteArray("untouched"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Row 0 is already a favourite, so this is no change: the answer is false, with no signal and
    // no save.
    EXPECT_FALSE(model.setData(model.index(0), true, RecentFilesModel::FavouriteRole));
    // Without a role setData uses Qt::EditRole, which is refused just like the file name in the
    // next line.
    EXPECT_FALSE(model.setData(model.index(0), QStringLiteral("x")));
    EXPECT_FALSE(model.setData(model.index(0), QStringLiteral("x"), RecentFilesModel::FilenameRole));
    EXPECT_FALSE(model.setData(model.index(0).sibling(2, 0), true, RecentFilesModel::FavouriteRole));
    // Three refused ranges for a list of two rows: a count of zero, rows 1 to 2 of which row 2
    // does not exist, and a negative start.
    EXPECT_FALSE(model.removeRows(0, 0));
    EXPECT_FALSE(model.removeRows(1, 2));
    EXPECT_FALSE(model.removeRows(-1, 1));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(QSettings().value(Key).toByteArray(), QByteArray("untouched"));

    EXPECT_TRUE(model.setData(model.index(1), true, RecentFilesModel::FavouriteRole));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{RecentFilesModel::FavouriteRole});
    // A save writes the whole list from memory, so it replaces the marker and both entries are
    // back, the second with its new flag.
    EXPECT_TRUE(stored().at(1).toObject().value("favourite").toBool());
    EXPECT_TRUE(model.removeRows(0, 2));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(RecentFilesModelTest, AListInTheOldBinaryFormIsReadAndWrittenBackAsJson)
{
    const QJsonArray legacy{entry("/old/one.kci", "2025-05-06T07:08:09.010", true), entry("/old/two.kci", "", false)};
    // toBinaryData is deprecated but is the call that makes the old form, so its warning is
    // silenced for this one statement and restored after it.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSettings().setValue(Key, QJsonDocument(legacy).toBinaryData());
    QT_WARNING_POP
    RecentFilesModel model;
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0), RecentFilesModel::FilenameRole).toString(), QStringLiteral("/old/one.kci"));
    EXPECT_TRUE(model.data(model.index(0), RecentFilesModel::FavouriteRole).toBool());
    // The flag is changed to make the model save, and the save is what turns the stored value into
    // a JSON array.
    EXPECT_TRUE(model.setData(model.index(1), true, RecentFilesModel::FavouriteRole));
    EXPECT_EQ(QSettings().value(Key).userType(), QMetaType::QJsonArray);
    EXPECT_EQ(stored().size(), 2);

    // Neither form: an empty list.
    QSettings().setValue(Key, QStringLiteral("not a list"));
    // Loading an unreadable value drops the two rows that were there instead of keeping them.
    model.reload();
    EXPECT_EQ(model.rowCount(), 0);
}

// main's stack: the sort proxy (newest first, the favourites filter) under
// the files pane's proxy (the filter box, its own newest-first order).
TEST_F(RecentFilesModelTest, ThePaneListsNewestFirstAndEqualTimesByPath)
{
    store({entry("/b/same.kci", "2026-03-01T10:00:00.000", false), entry("/z/old.kci", "2026-01-01T10:00:00.000", true),
           entry("/a/same.kci", "2026-03-01T10:00:00.000", true), entry("/n/new.kci", "2026-04-01T10:00:00.000", false)});
    RecentFilesModel model;
    QSortFilterProxyModel sorted;
    sorted.setDynamicSortFilter(false);
    sorted.setSourceModel(&model);
    sorted.setSortRole(RecentFilesModel::LastOpenedRole);
    sorted.setFilterRole(RecentFilesModel::FavouriteRole);
    sorted.sort(0, Qt::DescendingOrder);
    StandardFileSortFilterProxyModel pane;
    ASSERT_TRUE(pane.setSourceModelAndRoles(&sorted, {RecentFilesModel::DisplayFilenameRole}));
    const auto paths = [&] {
        QStringList list;
        for (int row = 0; row < pane.rowCount(); ++row)
            list << pane.index(row, 0).data(RecentFilesModel::FilenameRole).toString();
        return list;
    };
    // The pane does part of its work through the event loop, so the order is read only after its
    // total has reached 4.
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return pane.totalItemCount() == 4; }));
    // The two files named same.kci have equal times, so the path decides between them. Paths
    // ascend while times descend, which puts /a before /b.
    EXPECT_EQ(paths(), (QStringList{"/n/new.kci", "/a/same.kci", "/b/same.kci", "/z/old.kci"}));
    // QSortFilterProxyModel matches the text of the role's value, and a bool reads as "true" or
    // "false". This pattern therefore keeps the two favourites.
    sorted.setFilterFixedString(QStringLiteral("true"));
    EXPECT_EQ(paths(), (QStringList{"/a/same.kci", "/z/old.kci"}));
    sorted.setFilterFixedString(QString());
    EXPECT_EQ(pane.rowCount(), 4);
}

// The pane's own sort changes its layout; that change must not ask for
// another initial sort, or the proxy would sort again on every pass.
TEST_F(RecentFilesModelTest, ThePanesInitialSortRunsOnceAfterANewSource)
{
    store({entry("/b.kci", "2026-03-01T10:00:00.000", false), entry("/a.kci", "2026-04-01T10:00:00.000", false)});
    RecentFilesModel model;
    StandardFileSortFilterProxyModel pane;
    // Attached before the source is set, so the layout change of the very first sort is counted
    // too.
    QSignalSpy layouts(&pane, &QAbstractItemModel::layoutChanged);
    ASSERT_TRUE(pane.setSourceModelAndRoles(&model, {RecentFilesModel::DisplayFilenameRole}));
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return layouts.count() >= 1; }));
    // Runs events for a fixed time, because a repeated sort would arrive as a later event and a
    // wait for a condition would end before it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents();
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(pane.index(0, 0).data(RecentFilesModel::FilenameRole).toString(), QStringLiteral("/a.kci"));
    // A new file (a reset of the model) is sorted in, without a sorting loop.
    model.add(QStringLiteral("/c.kci"));
    const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < later)
        QCoreApplication::processEvents();
    // The first sort gives one change and the reset may add one more. A loop would go well past
    // two in this time.
    EXPECT_LE(layouts.count(), 2);
    EXPECT_EQ(pane.index(0, 0).data(RecentFilesModel::FilenameRole).toString(), QStringLiteral("/c.kci"));
}
