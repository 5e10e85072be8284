// The event list's two proxies stacked as the diagnostics page stacks them:
// hidden events out, then the filter box's code rule for errors and the
// text rule over name and module for every row.
#include "gui/diagnostics/EventLogFilterProxyModel.h"
#include "gui/diagnostics/EventLogHiddenFilterProxyModel.h"
#include "gui/diagnostics/StatsFilterProxyModel.h"

#include "tests/common/system/SystemTestSupport.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <set>

namespace {

enum Role { CodeRole = 257, NameRole, ModuleRole, IsErrorRole, IsHiddenRole };

struct Row
{
    int code;
    bool isError;
    bool isHidden;
    const char* name;
    const char* module;
};

// The filter applied at once instead of after the typing pause.
class CodeFilter : public EventLogFilterProxyModel
{
public:
    using QSortFilterProxyModel::invalidateFilter;
};

class EventFilterProxies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source.setItemRoleNames({{CodeRole, "code"},
                                 {NameRole, "name"},
                                 {ModuleRole, "module"},
                                 {IsErrorRole, "isError"},
                                 {IsHiddenRole, "isHidden"}});
        const Row rows[] = {
            {123, true, false, "Motor fault", "Power module A"},
            {212, true, false, "Brake fault", "Power module A"},
            {145, true, false, "Battery low", "Power module A"},
            {450, true, false, "Joystick fault", "Remote module A"},
            {45, true, false, "Seat fault", "Remote module A"},
            {7, true, false, "Actuator fault", "Actuator module A"},
            {71, true, false, "Lamp fault", "Lighting module A"},
            // Not errors: their codes never select them.
            {12, false, false, "Powered on", "Power module A"},
            {45, false, false, "Clock set", "Module 12"},
            // Hidden: never listed, whatever the filter.
            {123, true, true, "Hidden fault", "Power module A"},
            {12, false, true, "Hidden event 12", "Module 12"},
        };
        for (const Row& row : rows) {
            auto* item = new QStandardItem;
            item->setData(row.code, CodeRole);
            item->setData(QString::fromLatin1(row.name), NameRole);
            item->setData(QString::fromLatin1(row.module), ModuleRole);
            item->setData(row.isError, IsErrorRole);
            item->setData(row.isHidden, IsHiddenRole);
            source.appendRow(item);
        }
        hidden.setSourceModel(&source);
        ASSERT_TRUE(filter.setSourceModelAndRoleNames(&hidden, {"name", "module"}));
    }

    // The shown rows as "code name" texts.
    std::set<std::string> shown(const QString& text)
    {
        filter.set_filterString(text);
        filter.invalidateFilter();
        std::set<std::string> rows;
        for (int i = 0; i < filter.rowCount(); ++i) {
            const QModelIndex index = filter.index(i, 0);
            rows.insert(QStringLiteral("%1 %2")
                            .arg(index.data(CodeRole).toInt())
                            .arg(index.data(NameRole).toString())
                            .toStdString());
        }
        return rows;
    }

    QStandardItemModel source;
    EventLogHiddenFilterProxyModel hidden;
    CodeFilter filter;
};

const std::set<std::string> AllErrors = {"123 Motor fault", "212 Brake fault",     "145 Battery low",
                                         "450 Joystick fault", "45 Seat fault", "7 Actuator fault",
                                         "71 Lamp fault"};

} // namespace

TEST_F(EventFilterProxies, CodeRulesSelectErrorsAndTextRulesEveryRow)
{
    struct Case
    {
        const char* text;
        std::set<std::string> rows;
    };
    std::set<std::string> everything = AllErrors;
    everything.insert({"12 Powered on", "45 Clock set"});
    const Case cases[] = {
        {"", everything},
        // "C" and "FC" ask for codes that start with the rest.
        {"c12", {"123 Motor fault"}},
        {"C 12", {"123 Motor fault"}},
        {"FC", AllErrors},
        {"fc 7", {"7 Actuator fault", "71 Lamp fault"}},
        {"FC 12:3", {"123 Motor fault"}},
        // Any other text: codes that contain it, and rows whose name or
        // module does ("Module 12" is no error: only its module selects it).
        {"45", {"145 Battery low", "450 Joystick fault", "45 Seat fault"}},
        {"12", {"123 Motor fault", "212 Brake fault", "45 Clock set"}},
        {":", AllErrors},
        {";7;", {"7 Actuator fault", "71 Lamp fault"}},
        // Nothing but text left to match.
        {"joystick", {"450 Joystick fault"}},
        {"power", {"123 Motor fault", "212 Brake fault", "145 Battery low", "12 Powered on"}},
        {"c99", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shown(QString::fromLatin1(c.text)), c.rows);
    }
}

TEST_F(EventFilterProxies, HiddenRowsAreNeverListedNorCounted)
{
    // 11 rows, 2 of them hidden.
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return filter.totalItemCount() == 9; }));
    EXPECT_EQ(filter.filteredItemCount(), 9);
    filter.set_filterString(QStringLiteral("123"));
    filter.invalidateFilter();
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return filter.filteredItemCount() == 1; }));
    EXPECT_EQ(filter.totalItemCount(), 9);
    // Matching the hidden row's name does not bring it back either.
    EXPECT_TRUE(shown(QStringLiteral("Hidden")).empty());
}

TEST(EventFilterCodeRule, RowsWithoutTheRolesAreNeitherHiddenNorErrors)
{
    QStandardItemModel bare(3, 1);
    bare.setItemRoleNames({{Qt::DisplayRole, "name"}});
    for (int i = 0; i < 3; ++i)
        bare.setData(bare.index(i, 0), QStringLiteral("event %1").arg(i));
    EventLogHiddenFilterProxyModel hidden;
    StatsFilterProxyModel stats;
    hidden.setSourceModel(&bare);
    stats.setSourceModel(&bare);
    EXPECT_EQ(hidden.rowCount(), 3);
    EXPECT_EQ(stats.rowCount(), 3);
    CodeFilter filter;
    ASSERT_TRUE(filter.setSourceModelAndRoleNames(&hidden, {"name"}));
    filter.set_filterString(QStringLiteral(":"));
    filter.invalidateFilter();
    EXPECT_EQ(filter.rowCount(), 0) << "no row is an error, and none is named \":\"";
}
