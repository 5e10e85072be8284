// The filter proxy behind the lists with a filter box: the simplified
// pattern, the 500 ms debounce, the counts and the source checks.
#include "gui/models/RoleFilterProxyModel.h"

#include "tests/common/system/SystemTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

// Both values lie in the range Qt leaves to applications, so neither clashes with Qt::DisplayRole,
// which one test uses as a role this source does not offer.
constexpr int TextRole = Qt::UserRole + 1;
constexpr int OtherRole = Qt::UserRole + 2;

// Re-filters on demand (for the pattern table) and counts its decisions.
class CountingProxy : public RoleFilterProxyModel
{
public:
    // invalidateFilter is protected in QSortFilterProxyModel, so it takes a subclass to call it.
    // It filters at once, without the debounce.
    void refilterNow() { invalidateFilter(); }
    int decisions = 0;
    // No source row has the number -1, so by default the text decides for every row.
    int acceptRow = -1; // a row that filterIndex accepts whatever the text

protected:
    int filterIndex(const QModelIndex& sourceIndex) const override
    {
        ++const_cast<CountingProxy*>(this)->decisions;
        // Accept settles the row here, while ByFilterText leaves it to the base class and its
        // pattern.
        return sourceIndex.row() == acceptRow ? Accept : ByFilterText;
    }
};

class Source : public QStandardItemModel
{
public:
    explicit Source(const QStringList& texts)
    {
        for (const QString& text : texts) {
            auto* item = new QStandardItem;
            item->setData(text, TextRole);
            item->setData(QStringLiteral("-"), OtherRole);
            appendRow(item);
        }
    }
    // The proxy looks up role names in this table, so a name that is not in it makes
    // setSourceModelAndRoleNames fail.
    QHash<int, QByteArray> roleNames() const override { return {{TextRole, "text"}, {OtherRole, "other"}}; }
};

QStringList shown(const QAbstractItemModel& proxy)
{
    QStringList texts;
    for (int row = 0; row < proxy.rowCount(); ++row)
        texts << proxy.index(row, 0).data(TextRole).toString();
    return texts;
}

// Holds the setting for one scope. The destructor removes it even when an ASSERT leaves the test
// early, so no later test inherits the mode.
struct SimplifiedSetting
{
    explicit SimplifiedSetting(bool on) { QSettings().setValue(QStringLiteral("simplified_regex"), on); }
    ~SimplifiedSetting() { QSettings().remove(QStringLiteral("simplified_regex")); }
};

} // namespace

TEST(RoleFilterProxyModel, FilterTextsMatchAsTheBoxPromises)
{
    struct Case
    {
        bool simplified;
        const char* filter;
        QStringList matching;
        QStringList other;
    };
    // Matching ignores case and may start anywhere in the text: "a.b" finds "A.B" and "xa.by". In
    // simplified mode the dot, plus, backslash and parentheses are plain characters and | still
    // separates alternatives. The star needs at least one character, so "ab*" finds "abc" but not
    // "ab".
    const std::vector<Case> cases = {
        {true, "a.b", {"A.B", "xa.by"}, {"axb"}},
        {true, "1+2", {"1+2"}, {"12", "112"}},
        {true, "a\\b", {"a\\b"}, {"ab"}},
        {true, "(x)", {"(x)"}, {"x"}},
        {true, "ab*", {"abc", "xabyz"}, {"ab"}},
        {true, "a?c", {"abc"}, {"ac"}},
        {true, "x|y", {"x", "y"}, {"z"}},
        {false, "x|y", {"x", "y"}, {"z"}},
        {false, "a.c", {"abc"}, {"ac"}},
        // Not a valid expression: nothing matches, nothing is reported.
        {false, "(", {}, {"(", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + (c.simplified ? " simplified" : " as expression"));
        // Set before the proxy exists, so the mode is in place whenever the proxy reads it.
        SimplifiedSetting setting(c.simplified);
        // The matching texts come first, so the expected result is simply that part of the list in
        // the same order.
        Source source(c.matching + c.other);
        CountingProxy proxy;
        ASSERT_TRUE(proxy.setSourceModelAndRoles(&source, {TextRole}));
        proxy.set_filterString(QString::fromUtf8(c.filter));
        // Without this call the new text would take effect only after the debounce time.
        proxy.refilterNow();
        EXPECT_EQ(shown(proxy), c.matching);
    }
}

TEST(RoleFilterProxyModel, TypingRefiltersOnceAfterTheLastKeyAndClearingAtOnce)
{
    Source source({"alpha", "beta", "gamma", "delta"});
    CountingProxy proxy;
    ASSERT_TRUE(proxy.setSourceModelAndRoles(&source, {TextRole}));
    ASSERT_EQ(proxy.rowCount(), 4);
    // Setting the source has already run the filter over the rows, so the count starts again from
    // zero.
    proxy.decisions = 0;
    QElapsedTimer typing;
    typing.start();
    for (const char* text : {"d", "de", "del"})
        EXPECT_TRUE(proxy.set_filterString(QString::fromLatin1(text)));
    // The same text again is no change and returns false.
    EXPECT_FALSE(proxy.set_filterString(QStringLiteral("del")));
    EXPECT_EQ(proxy.decisions, 0);
    // Only "delta" contains "del", so one row is left once the delayed filter has run.
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return proxy.rowCount() == 1; }, std::chrono::seconds(3)));
    // Coarse timers may fire up to 5 % early.
    EXPECT_GE(typing.elapsed(), RoleFilterProxyModel::DebounceMs * 9 / 10);
    // One pass over the four rows.
    EXPECT_EQ(proxy.decisions, 4);
    EXPECT_EQ(shown(proxy), QStringList{"delta"});

    // Clearing does not wait for the timer: all four rows are back on the next line without any
    // events being run.
    proxy.set_filterString(QString());
    EXPECT_EQ(proxy.rowCount(), 4);
}

TEST(RoleFilterProxyModel, CountsFollowTheSourceAndTheFilter)
{
    QStringList texts;
    for (int i = 0; i < 10; ++i)
        texts << (i < 3 ? QStringLiteral("match %1").arg(i) : QStringLiteral("row %1").arg(i));
    Source source(texts);
    RoleFilterProxyModel proxy;
    QSignalSpy filtered(&proxy, &RoleFilterProxyModel::filteredItemCountChanged);
    ASSERT_TRUE(proxy.setSourceModelAndRoleNames(&source, {"other", "text"}));
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return proxy.totalItemCount() == 10; }));
    EXPECT_EQ(proxy.filteredItemCount(), 10);
    proxy.set_filterString(QStringLiteral("MATCH"));
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return proxy.filteredItemCount() == 3; }, std::chrono::seconds(3)));
    EXPECT_EQ(proxy.totalItemCount(), 10);
    // One change to 10 when the source arrives and one to 3 when the filter applies, with no steps
    // in between.
    EXPECT_EQ(filtered.count(), 2);
}

TEST(RoleFilterProxyModel, ABadSourceOrRoleListKeepsTheOldSource)
{
    Source first({"a"});
    Source second({"b", "c"});
    RoleFilterProxyModel proxy;
    ASSERT_TRUE(proxy.setSourceModelAndRoles(&first, {TextRole}));
    // Each call is refused as a whole: a role given twice, a role the source does not name, an
    // unknown name, and no model at all.
    EXPECT_FALSE(proxy.setSourceModelAndRoles(&second, {TextRole, TextRole}));
    EXPECT_FALSE(proxy.setSourceModelAndRoles(&second, {Qt::DisplayRole}));
    EXPECT_FALSE(proxy.setSourceModelAndRoleNames(&second, {"text", "missing"}));
    EXPECT_FALSE(proxy.setSourceModelAndRoles(nullptr, {}));
    proxy.setSourceModel(nullptr);
    // Both the source and its roles are checked, since a refused call must not apply one of them
    // and leave out the other.
    EXPECT_EQ(proxy.sourceModel(), &first);
    EXPECT_EQ(proxy.filterRoles(), QVector<int>{TextRole});
    // The filter text survives a change of source.
    proxy.set_filterString(QStringLiteral("c"));
    // The text was set just before and its delay has not run out, but a new source is filtered
    // with the current text at once.
    ASSERT_TRUE(proxy.setSourceModelAndRoleNames(&second, {"text"}));
    EXPECT_EQ(shown(proxy), QStringList{"c"});
}

TEST(RoleFilterProxyModel, ARowTheSubclassAcceptsShowsWhateverTheText)
{
    Source source({"one", "two", "three"});
    CountingProxy proxy;
    proxy.acceptRow = 1;
    ASSERT_TRUE(proxy.setSourceModelAndRoles(&source, {TextRole}));
    // None of the three texts contains "zzz", so only filterIndex can let a row through, and row 1
    // is "two".
    proxy.set_filterString(QStringLiteral("zzz"));
    proxy.refilterNow();
    EXPECT_EQ(shown(proxy), QStringList{"two"});
}

// A sorting subclass whose sort is not dynamic changes its layout on every
// sort; that change must not ask for the initial sort again.
TEST(RoleFilterProxyModel, TheInitialSortRunsOnceForANewSource)
{
    class SortingProxy : public RoleFilterProxyModel
    {
    public:
        SortingProxy() { setDynamicSortFilter(false); }
        int sorts = 0;

    protected:
        void applyInitialSort() override
        {
            // Counts the requests for an initial sort, so a repeat shows even if it leaves the
            // order as it was.
            ++sorts;
            sort(0, Qt::AscendingOrder);
        }
    };
    Source source({"b", "a"});
    SortingProxy proxy;
    proxy.setSortRole(TextRole);
    ASSERT_TRUE(proxy.setSourceModelAndRoles(&source, {TextRole}));
    // A fixed time instead of a wait for the first sort, because a second request would come later
    // through the event loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents();
    EXPECT_EQ(proxy.sorts, 1);
    EXPECT_EQ(shown(proxy), (QStringList{"a", "b"}));
}
