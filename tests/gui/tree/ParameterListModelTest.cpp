// One level of the mirror as a flat list, and the proxy that hides what the
// user may not see or the search did not find.
#include "tests/gui/tree/MirrorTestSupport.h"

#include "gui/tree/HiddenAndAccessLevelFilterProxy.h"
#include "gui/tree/ParameterListModel.h"

#include <QSignalSpy>

namespace MirrorTest {
namespace {

using F = FakeTreeSource;

// Role numbers the tests use directly: data under 257 tells whether a row is the selection, and
// roleNames() gives "name" for 258.
constexpr int Selected = 257;
constexpr int NameRole = 258;

// Every row change of a model as a line: "remove 3", "insert 5", "reset".
struct RowEvents
{
    // A single row is written as "remove 3", a range as "remove 3-5", so the lines also show
    // whether a model signals row by row. Data changes are not recorded; tests that need them add
    // a QSignalSpy.
    explicit RowEvents(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            lines.push_back("remove " + std::to_string(first) + (last != first ? "-" + std::to_string(last) : ""));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            lines.push_back("insert " + std::to_string(first) + (last != first ? "-" + std::to_string(last) : ""));
        });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { lines.push_back("reset"); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, [this] { lines.push_back("move"); });
    }
    std::vector<std::string> lines;
};

class ParameterListModelTest : public MirrorFixture
{
protected:
    void SetUp() override
    {
        // The base sets the access level and the source's root, and mirror() needs that root to
        // deliver.
        MirrorFixture::SetUp();
        mirror();
    }

    // Reads the uid through a data role, so it works on the list and on the proxy above it alike.
    static std::vector<UID> uids(const QAbstractItemModel& model)
    {
        std::vector<UID> found;
        for (int row = 0; row < model.rowCount(); ++row)
            found.push_back(model.index(row, 0).data(Kivo::itemModelRole(Role::TreeUID)).toUInt());
        return found;
    }
    // Takes the list model itself, since it reads the uid from internalId(). A proxy's index
    // carries an internal id of its own.
    static std::vector<UID> selected(const ParameterListModel& model)
    {
        std::vector<UID> found;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data(Selected).toBool())
                found.push_back(UID(model.index(row, 0).internalId()));
        return found;
    }
};

TEST_F(ParameterListModelTest, ListsTheAcceptedDescendantsInTreeOrder)
{
    ParameterListModel model(sink);
    EXPECT_EQ(model.rowCount(), 0);
    // An empty type list accepts every type. A node that is refused also cuts off what lies below
    // it: from root 2, menus 10 and 11 are not accepted, so no section is reached. The property
    // filter works the same way: section 20 has level 0 because of its child 32, so parameter 30
    // is missing although its own level is 16.
    const struct
    {
        const char* what;
        UID parent;
        std::vector<int> types;
        Kivo::ParameterProperties filter;
        std::vector<UID> rows;
    } cases[] = {
        {"profiles and functions", 11, {Menu, Profile, Function}, {}, {40, 50, 51, 41, 52, 42}},
        {"the root's menus", ParameterListModel::rootAlias, {Menu}, {}, {10, 11}},
        {"a type not accepted hides its subtree", 2, {Section, Parameter}, {}, {}},
        {"every type", 10, {}, {}, {20, 30, 31, 32, 21, 33}},
        {"a property filter", 10, {Section, Parameter}, {{Role::VisibleAccessLevel, 16}}, {21, 33}}, // 20 needs 0
        {"no parent", 0, {}, {}, {}},
        {"a parent the mirror does not hold", 999, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One model serves all cases, so each pass also checks that the rows and selection of the
        // pass before are gone. fill() returns the uid it selected, which is the first row, or 0
        // when there are no rows.
        const UID first = model.fill(c.parent, c.types, c.filter);
        EXPECT_EQ(uids(model), c.rows);
        EXPECT_EQ(first, c.rows.empty() ? 0u : c.rows.front());
        EXPECT_EQ(model.currentSelection(), first);
        EXPECT_EQ(selected(model), c.rows.empty() ? std::vector<UID>{} : std::vector<UID>{first});
    }
}

TEST_F(ParameterListModelTest, ReadsTheMirrorThroughItsRoles)
{
    ParameterListModel model(sink);
    // Gives the rows 30, 31 and 32, so row 1 is "Reverse speed" and row 3 is already past the end.
    model.fill(20, {Parameter});
    EXPECT_EQ(model.roleNames().value(NameRole), "name");
    EXPECT_EQ(model.index(1, 0).data(NameRole).toString(), "Reverse speed");
    EXPECT_EQ(model.index(1, 0).data(Kivo::itemModelRole(Role::IsAccessLevelCompliant)).toBool(), true);
    // The text is reached through the named roles; a view that relies on the display role gets
    // nothing.
    EXPECT_FALSE(model.index(1, 0).data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.index(3, 0).isValid());
    EXPECT_FALSE(model.index(0, 1).isValid());
    // An invalid index reads the list's own node.
    EXPECT_EQ(model.data(QModelIndex(), NameRole).toString(), "Speed limits");
    // The list's own node can be read this way, but it is not a row and so has no selection state.
    EXPECT_FALSE(model.data(QModelIndex(), Selected).isValid());
}

TEST_F(ParameterListModelTest, TheSelectionMovesWithTwoRowChanges)
{
    ParameterListModel model(sink);
    model.fill(20, {Parameter});
    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    // fill() has already selected 30, the first row, so choosing it again must stay silent.
    model.setCurrentSelection(30);
    EXPECT_EQ(spy.count(), 0);
    model.setCurrentSelection(32);
    // One signal for the row that loses the selection, row 0, and then one for the row that gains
    // it, row 2.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(spy.at(1).at(0).toModelIndex().row(), 2);
    // Naming just the selection role spares the views from reading the other roles again.
    for (const QList<QVariant>& signal : spy)
        EXPECT_EQ(signal.at(2).value<QVector<int>>(), QVector<int>{Selected});
    EXPECT_EQ(selected(model), std::vector<UID>{32});

    // A uid that is no row is still the selection; its row-less change tells no row.
    spy.clear();
    model.setCurrentSelection(999);
    // One signal instead of two, because the old selection has a row and the new one has none.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(selected(model).empty());
    EXPECT_EQ(model.currentSelection(), 999u);
}

TEST_F(ParameterListModelTest, WhileSearchingTheFirstHitIsSelected)
{
    sink->setFilter(QStringLiteral("reverse"));
    ParameterListModel model(sink);
    // "reverse" matches 31, which is the second row, so the hit takes precedence over the first
    // row, 30.
    EXPECT_EQ(model.fill(20, {Parameter}), 31u);
    EXPECT_EQ(selected(model), std::vector<UID>{31});
    sink->setFilter(QStringLiteral("nothing"));
    // Without a hit the choice falls back to the first row.
    EXPECT_EQ(model.fill(20, {Parameter}), 30u);
}

TEST_F(ParameterListModelTest, FollowsTheMirrorRowByRow)
{
    ParameterListModel model(sink);
    // The starting rows are 40, 50, 51, 41, 52, 42, numbered 0 to 5; the row numbers below count
    // from these.
    model.fill(11, {Profile, Function});
    RowEvents rows(model);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // A profile with two functions goes row by row.
    emit source->removed(11, 40, 0);
    // Removal runs from the last descendant up to the profile, so the rows still to be removed
    // keep their numbers.
    EXPECT_EQ(rows.lines, (std::vector<std::string>{"remove 2", "remove 1", "remove 0"}));
    EXPECT_EQ(uids(model), (std::vector<UID>{41, 52, 42}));

    rows.lines.clear();
    emit source->added(41, F::group(53, Function, "Drive four", {F::parameter(73, "Gain", 16)}), 0);
    // 53 becomes the first child of 41, which is at row 0, so it lands in row 1. Its parameter 73
    // adds no row because parameters are not accepted here.
    EXPECT_EQ(rows.lines, std::vector<std::string>{"insert 1"});
    EXPECT_EQ(uids(model), (std::vector<UID>{41, 53, 52, 42}));
    // Takes the added function out again, so the move below starts from 41, 52, 42.
    emit source->removed(41, 53, 0);

    rows.lines.clear();
    emit source->moved(41, 0, 42, 0, 52);
    EXPECT_EQ(uids(model), (std::vector<UID>{41, 42, 52}));
    // The target profile is taken out and put back too: rows 2 and 1 go, then 42 enters at row 1
    // and 52 at row 2. No rowsMoved is sent.
    EXPECT_EQ(rows.lines, (std::vector<std::string>{"remove 2", "remove 1", "insert 1", "insert 2"}));

    // Changes far from the list touch no row.
    rows.lines.clear();
    // The steps above may have left data changes in the spy, so it is emptied before the count of
    // zero is checked.
    changes.clear();
    emit source->added(20, F::parameter(34, "Elsewhere", 0), 0);
    emit source->removed(10, 21, 1);
    emit source->changed(30, {{Role::Name, QStringLiteral("Elsewhere too")}});
    EXPECT_TRUE(rows.lines.empty());
    EXPECT_EQ(changes.count(), 0);

    emit source->changed(52, {{Role::Name, QStringLiteral("Drive renamed")}});
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 2);
    // After the move 52 is in row 2, and the signal names the one role that changed.
    EXPECT_EQ(changes.at(0).at(2).value<QVector<int>>(), QVector<int>{NameRole});

    // A new root resets the list; the stored parent is looked up again.
    rows.lines.clear();
    // The steps above emitted signals without altering the tree the source holds, so the root
    // delivered here brings back 40, 50, 51 and the old order.
    source->requestRoot();
    EXPECT_EQ(rows.lines, std::vector<std::string>{"reset"});
    EXPECT_EQ(uids(model), (std::vector<UID>{40, 50, 51, 41, 52, 42}));
    EXPECT_EQ(selected(model), std::vector<UID>{40});
}

TEST_F(ParameterListModelTest, EmptiesWhenItsOwnNodeGoes)
{
    ParameterListModel model(sink);
    model.fill(20, {Parameter});
    RowEvents rows(model);
    // Removes menu 10, the parent of the list's own node 20. The list must empty itself although
    // the signal names neither its node nor its rows.
    emit source->removed(2, 10, 0);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(rows.lines, (std::vector<std::string>{"remove 2", "remove 1", "remove 0"}));
}

TEST_F(ParameterListModelTest, TheProxyShowsWhatTheUserMaySeeAndWhileSearchingOnlyTheHits)
{
    // The model is created as the proxy's child, so deleting the proxy at the end frees both.
    auto* proxy = new HiddenAndAccessLevelFilterProxy;
    auto* model = new ParameterListModel(sink, proxy);
    proxy->setSourceModel(model);
    model->fill(10, {Section, Parameter});
    // 32 is hidden.
    EXPECT_EQ(uids(*proxy), (std::vector<UID>{20, 30, 31, 21, 33}));

    sink->setFilter(QStringLiteral("hidden speed"));
    // A filter text on the mirror alone hides nothing; the proxy takes the search into account
    // once its filter is active.
    EXPECT_EQ(uids(*proxy), (std::vector<UID>{20, 30, 31, 21, 33}));
    RowEvents rows(*proxy);
    proxy->setFilterActive(true);
    EXPECT_EQ(uids(*proxy), std::vector<UID>{});
    const size_t filtered = rows.lines.size();
    // Switching on what is already on must not cause further row changes.
    proxy->setFilterActive(true);
    EXPECT_EQ(rows.lines.size(), filtered);

    // A search hit that is hidden stays hidden; the others show, with the
    // section their ancestor.
    sink->setFilter(QStringLiteral("speed"));
    EXPECT_EQ(uids(*proxy), (std::vector<UID>{20, 30, 31}));
    setAccessLevel(16);
    // 31 needs level 32 and drops out at level 16, while 30 needs just 16 and stays.
    EXPECT_EQ(uids(*proxy), (std::vector<UID>{20, 30}));
    emit source->changed(30, {{Role::Hidden, true}});
    // Section 20 stays although none of its children show. 31 is out of reach but not hidden, so
    // the group is not hidden, and the hidden 32 still counts with level 0 for the group's level.
    EXPECT_EQ(uids(*proxy), std::vector<UID>{20});
    proxy->setFilterActive(false);
    // Without the search 21 and 33 return. 30 is still hidden and 31 still above the user's level,
    // so both stay out.
    EXPECT_EQ(uids(*proxy), (std::vector<UID>{20, 21, 33}));
    delete proxy;
}

} // namespace
} // namespace MirrorTest
