// The log window's model and data over a scripted feed: the load, live
// lines, pause, freeze, clear, the line limit and the debounced filter.
#include "tests/gui/diaglogs/ScriptedLogFeed.h"

#include "gui/logs/LogsModel.h"
#include "gui/logs/LogsWindowData.h"

#include "tests/common/system/SystemTestSupport.h"

#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString line(int n, const char* category = "I:log.main")
{
    return QStringLiteral("27/12/26 10:00:00.%1 [%2] line %3").arg(n % 1000, 3, 10, QLatin1Char('0')).arg(QLatin1String(category)).arg(n);
}

// Reads column 0 through the abstract interface, so the same helper serves both LogsModel and the
// filtered model of LogsWindowData. The texts come in row order, so comparing the list checks
// order and count together.
QStringList messages(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data(LogsModel::MessageRole).toString();
    return texts;
}

// Googletest builds a fresh fixture for each test, so requests start at 0. The feed is a member,
// so it outlives the models that the test bodies create on the stack and that are given its
// address.
class LogsModelTest : public ::testing::Test
{
protected:
    ScriptedLogFeed feed;
};

} // namespace

TEST_F(LogsModelTest, LoadsTheFileOnceThenAppendsLiveLinesOneRowEach)
{
    // Constructing the model is enough to request the file; the test never asks for it.
    LogsModel model(&feed);
    EXPECT_EQ(feed.requests, 1);
    EXPECT_FALSE(model.isLoaded());
    // Lines written before the answer are in it: not shown twice.
    feed.write(line(0));
    EXPECT_EQ(model.rowCount(), 0);
    QSignalSpy loaded(&model, &LogsModel::loaded);
    // The second line has no time stamp, so it continues the entry before it: its leading blanks
    // are cut and the rest is joined on without a separator. Three lines therefore become two
    // rows.
    feed.answer({line(0), "   and its second line", line(1, "E:log.engine")});
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(model.isLoaded());
    EXPECT_EQ(messages(model), (QStringList{"line 0and its second line", "line 1"}));
    // The letter before the colon in the category decides the error role: "E:log.engine" is an
    // error, "I:log.main" is not.
    EXPECT_TRUE(model.index(1, 0).data(LogsModel::IsErrorRole).toBool());
    EXPECT_FALSE(model.index(0, 0).data(LogsModel::IsErrorRole).toBool());

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    feed.write(line(2));
    feed.write("   ");
    feed.write(line(3));
    EXPECT_EQ(messages(model).mid(2), (QStringList{"line 2", "line 3"}));
    ASSERT_EQ(inserted.size(), 2) << "one insertion per line, none for a blank one";
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 3);
    EXPECT_EQ(inserted.at(1).at(2).toInt(), 3);
    // A later answer (asked for by another window) changes nothing here.
    feed.answer({line(9)});
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(LogsModelTest, RolesAndIndexes)
{
    LogsModel model(&feed);
    // One line is taken apart into category, location, time and message. LineRole puts the parts
    // together again without the square brackets.
    feed.answer({"27/12/26 10:11:12.345 [D:log.engine] GuiIO::read@120 read(h)"});
    const QModelIndex index = model.index(0, 0);
    ASSERT_TRUE(index.isValid());
    EXPECT_EQ(index.data(LogsModel::CategoryRole).toString(), QStringLiteral("D:log.engine"));
    EXPECT_EQ(index.data(LogsModel::LocationRole).toString(), QStringLiteral("GuiIO::read@120"));
    EXPECT_EQ(index.data(LogsModel::LineRole).toString(),
              QStringLiteral("27/12/26 10:11:12.345 D:log.engine GuiIO::read@120 read(h)"));
    EXPECT_EQ(index.data(LogsModel::DateTimeRole).toString(), QStringLiteral("27/12/26 10:11:12.345"));
    EXPECT_TRUE(index.data(Qt::DisplayRole).toString().contains(QStringLiteral("read(h)")));
    EXPECT_FALSE(index.data(Qt::ToolTipRole).isValid());
    // The model is a flat list with one column: a row past the end, a second column or a child of
    // a row gives an invalid index, and a row has no children of its own.
    EXPECT_FALSE(model.index(1, 0).isValid());
    EXPECT_FALSE(model.index(0, 1).isValid());
    EXPECT_FALSE(model.index(0, 0, index).isValid());
    EXPECT_EQ(model.rowCount(index), 0);
    EXPECT_FALSE(model.parent(index).isValid());
    const QHash<int, QByteArray> names = model.roleNames();
    EXPECT_EQ(names.value(0), QByteArray("display"));
    // The numbers are pinned along with the names. Qt::UserRole is 256, so these custom roles lie
    // just above it, and reordering them would change the numbers.
    EXPECT_EQ(names.value(257), QByteArray("category"));
    EXPECT_EQ(names.value(262), QByteArray("datetime"));
}

TEST_F(LogsModelTest, PauseDropsFreezeHoldsAndReleasesOneBlockAndClearKeepsTheHeldLines)
{
    LogsModel model(&feed);
    feed.answer({line(0)});
    model.setPaused(true);
    feed.write(line(1));
    model.setPaused(false);
    EXPECT_EQ(messages(model), QStringList{"line 0"});

    // Freezing differs from pausing: new lines are held aside and counted by heldCount() while the
    // visible rows stay as they are.
    model.setFrozen(true);
    feed.write(line(2));
    feed.write(line(3));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.heldCount(), 2);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    feed.write(line(4));
    // The spy is created just before the release, so it counts that step alone: three held lines
    // enter the empty model as rows 0 to 2 in a single insertion.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.setFrozen(false);
    ASSERT_EQ(inserted.size(), 1) << "the held lines come as one block";
    EXPECT_EQ(inserted.first().at(1).toInt(), 0);
    EXPECT_EQ(inserted.first().at(2).toInt(), 2);
    EXPECT_EQ(messages(model), (QStringList{"line 2", "line 3", "line 4"}));
    EXPECT_EQ(model.heldCount(), 0);
}

TEST_F(LogsModelTest, KeepsAtMostTheLimitDroppingTheOldest)
{
    LogsModel model(&feed);
    QStringList file;
    for (int i = 0; i < LogsModel::MaxLines + 10; ++i)
        file << line(i);
    feed.answer(file);
    ASSERT_EQ(model.rowCount(), LogsModel::MaxLines);
    EXPECT_EQ(model.index(0, 0).data(LogsModel::MessageRole).toString(), QStringLiteral("line 10"));
    feed.write(line(-1));
    EXPECT_LE(model.rowCount(), LogsModel::MaxLines);
    // A live line arriving at a full model removes a whole block of old rows, not just one. That
    // leaves MaxLines - TrimBlock rows plus the new one, so the next lines need no trimming until
    // the limit is reached again.
    EXPECT_EQ(model.rowCount(), LogsModel::MaxLines - LogsModel::TrimBlock + 1);
    EXPECT_EQ(model.index(model.rowCount() - 1, 0).data(LogsModel::MessageRole).toString(), QStringLiteral("line -1"));
    // So are the held lines of a frozen window.
    model.setFrozen(true);
    // Five lines more than the limit are written while frozen, yet heldCount() stops at MaxLines.
    // The last number written is MaxLines + 4, which must be the last row after the release.
    for (int i = 0; i < LogsModel::MaxLines + 5; ++i)
        feed.write(line(i));
    EXPECT_EQ(model.heldCount(), LogsModel::MaxLines);
    model.setFrozen(false);
    EXPECT_LE(model.rowCount(), LogsModel::MaxLines);
    EXPECT_EQ(model.index(model.rowCount() - 1, 0).data(LogsModel::MessageRole).toString(),
              QStringLiteral("line %1").arg(LogsModel::MaxLines + 4));
}

TEST_F(LogsModelTest, ALogThatNeverAnswersEndsTheWaitAndLiveLinesFollow)
{
    // The third argument shortens the wait for an answer to 50 ms. The 2000 ms given to the spy
    // below is only an upper bound for a slow machine.
    LogsModel model(&feed, nullptr, 50);
    QSignalSpy loaded(&model, &LogsModel::loaded);
    ASSERT_TRUE(loaded.wait(2000));
    EXPECT_TRUE(model.isLoaded());
    EXPECT_EQ(model.rowCount(), 0);
    feed.write(line(1));
    feed.answer({line(0)});
    EXPECT_EQ(messages(model), QStringList{"line 1"}) << "a late answer is ignored";
    EXPECT_EQ(loaded.size(), 1);
}

TEST_F(LogsModelTest, TwoWindowsAreIndependentAndEachIsLoadedOnce)
{
    LogsWindowData first(&feed);
    LogsWindowData second(&feed);
    EXPECT_EQ(feed.requests, 2);
    // Both windows listen to the same feed, so each answer reaches both. One row in each shows
    // that the second answer was ignored by a model already loaded.
    feed.answer({line(0)});
    feed.answer({line(0)});
    EXPECT_EQ(first.model()->rowCount(), 1);
    EXPECT_EQ(second.model()->rowCount(), 1);
    first.freeze(true);
    feed.write(line(1));
    EXPECT_EQ(first.model()->rowCount(), 1);
    EXPECT_EQ(second.model()->rowCount(), 2);
}

TEST_F(LogsModelTest, FiltersApplyAQuarterSecondAfterTheLastChange)
{
    LogsWindowData data(&feed);
    feed.answer({line(0, "I:log.engine"), line(1, "D:log.comms"), line(2, "W:log.engine"), line(3, "I:qml")});
    QAbstractItemModel* model = data.model();
    // The setter returns true only when the text changes, so repeating the same value gives false.
    // "ENG" in capitals already fits "log.engine", as case is ignored.
    EXPECT_TRUE(data.set_filterCategory(QStringLiteral("ENG")));
    EXPECT_FALSE(data.set_filterCategory(QStringLiteral("ENG")));
    QTest::qWait(150);
    EXPECT_TRUE(data.set_filterCategory(QStringLiteral("engine")));
    // In total 300 ms have passed since the first change but only about 150 ms since the last one.
    // A timer that was not restarted would have filtered by now.
    QTest::qWait(150);
    EXPECT_EQ(model->rowCount(), 4) << "each change restarts the pause";
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return model->rowCount() != 4; }));
    EXPECT_EQ(messages(*model), (QStringList{"line 0", "line 2"}));
    // Live lines pass the filter too.
    feed.write(line(4, "E:log.engine"));
    feed.write(line(5, "E:log.main"));
    EXPECT_EQ(messages(*model), (QStringList{"line 0", "line 2", "line 4"}));

    // The message filter is a pattern, in any case.
    data.set_filterCategory(QString());
    data.set_filterMessage(QStringLiteral("LINE [13]$"));
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return model->rowCount() == 2; }));
    EXPECT_EQ(messages(*model), (QStringList{"line 1", "line 3"}));

    // A text that is no valid pattern is looked for as typed.
    feed.write(QStringLiteral("27/12/26 10:00:01.000 [I:log.comms] sending: [F0|01 (first"));
    struct Case
    {
        const char* text;
        QStringList shown;
    };
    // "[F0|01" and "(FIRST" have an unclosed bracket and are invalid as regular expressions, so
    // they are matched literally, still ignoring case. "line (" is literal too but occurs nowhere.
    // The last case shows that a valid pattern is treated as a pattern again afterwards.
    const Case cases[] = {
        {"[F0|01", {"sending: [F0|01 (first"}},
        {"(FIRST", {"sending: [F0|01 (first"}},
        {"line (", {}},
        {"line [45]$", {"line 4", "line 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        data.set_filterMessage(QString::fromLatin1(c.text));
        // Applies the waiting filter at once, so the loop need not sit out the quarter second for
        // each case.
        data.applyPendingFilter();
        EXPECT_EQ(messages(*model), c.shown);
    }

    // Clearing (as any change) swaps the rows aside: two resets, no
    // insertion per row.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    data.set_filterMessage(QString());
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return model->rowCount() == 7; }));
    EXPECT_EQ(resets.size(), 2);
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(messages(*model).size(), 7);
}
