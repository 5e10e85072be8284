// The diagnostics page's data type bound to a document of a real engine
// (never started): the lists its System's containers give through the
// proxies, the active-error count and the cached reset times.
#include "gui/diagnostics/DiagnosticsData.h"
#include "gui/models/RoleFilterProxyModel.h"

#include "tests/common/system/ImageTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/kinds/DealerDataTimestamp.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Builds a record whose time falls as sortOrder grows: order 0 has 400000000 seconds and order 2
// has 399999998, so 0 is the newest.
std::shared_ptr<Kivo::SystemLog> logEntry(uint8_t code, uint8_t subcode, bool shown, int sortOrder)
{
    Kivo::EventLogRecord record;
    record.seconds = 400000000u - uint32_t(sortOrder);
    record.clockSet = true;
    record.shown = shown;
    record.code = code;
    record.subcode = subcode;
    return std::make_shared<Kivo::SystemLog>(std::move(record), sortOrder);
}

// Reads one role from every row, in the model's order. The list has one text per row whatever the
// role holds, and a role name the model lacks is looked up as -1, so checks of the size alone only
// count rows.
QStringList column(QAbstractItemModel* model, const char* roleName)
{
    const int role = model->roleNames().key(roleName, -1);
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, 0).data(role).toString();
    return values;
}

// Binds to a document with known contents: two active errors from the image, three log records and
// three statistics, of which one record and one statistic are hidden.
class DiagnosticsDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        system = KivoTest::fullImageSystem();
        // Two shown log records and one hidden, after the two active errors.
        system->setEventLog({logEntry(1, 0, true, 2), logEntry(6, 0, false, 1), logEntry(6, 2, true, 0)}, true);
        // The ids are deliberately not in numerical order, and 4 is the hidden one.
        system->setStatistics({std::make_shared<Kivo::Statistic>(1, 10), std::make_shared<Kivo::Statistic>(4, 20),
                               std::make_shared<Kivo::Statistic>(3, 30)});
        engine.addDocument(system);
    }

    void bind(DiagnosticsData& data)
    {
        data.set_kivoEngine(&engine);
        data.set_handle(int(system->handle()));
    }

    // The page's data gives its lists as plain item models; the cast reaches the item counts that
    // only the proxy type has. It gives null for any other model.
    static RoleFilterProxyModel* proxy(QAbstractItemModel* model) { return qobject_cast<RoleFilterProxyModel*>(model); }

    KivoEngine engine; // never started
    std::shared_ptr<Kivo::System> system;
};

} // namespace

TEST_F(DiagnosticsDataTest, BindingShowsTheSystemsEventsAndStatisticsWithoutHiddenOnes)
{
    DiagnosticsData data;
    EXPECT_EQ(data.eventsRoleFilter()->rowCount(), 0);
    EXPECT_EQ(data.numberOfActiveEvents(), 0);
    // The spies start before binding, so they show that setting the engine and then the handle
    // gives one signal in all for each list.
    QSignalSpy events(&data, &DiagnosticsData::eventsRoleFilterChanged);
    QSignalSpy stats(&data, &DiagnosticsData::statsRoleFilterChanged);
    QSignalSpy active(&data, &DiagnosticsData::numberOfActiveEventsChanged);
    bind(data);
    EXPECT_EQ(events.size(), 1);
    EXPECT_EQ(stats.size(), 1);
    ASSERT_EQ(active.size(), 1);
    // The signal carries the new count. It covers the active errors only, not the log's two shown
    // records.
    EXPECT_EQ(active.first().first().toInt(), 2);

    // Active errors first, then the log in its order; the hidden 6.0 is out.
    EXPECT_EQ(column(data.eventsRoleFilter(), "code"), (QStringList{"3", "4", "1", "6"}));
    EXPECT_EQ(column(data.eventsRoleFilter(), "subcode"), (QStringList{"1", "2", "0", "2"}));
    // Statistic 4 is hidden in the metadata; the rest keep the container's order.
    EXPECT_EQ(column(data.statsRoleFilter(), "name").size(), 2);
    EXPECT_EQ(column(data.statsRoleFilter(), "value").size(), 2);
    // The item counts are waited for with the event loop running, unlike the rows, which are right
    // at once. The total is 2 active errors plus 2 shown log records.
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return proxy(data.eventsRoleFilter())->totalItemCount() == 4; }));
    EXPECT_EQ(proxy(data.eventsRoleFilter())->filteredItemCount(), 4);

    // The page's filter box reaches the code rule.
    data.eventsRoleFilter()->setProperty("filterString", QStringLiteral("FC"));
    // The filter does not act at once, so the test waits until the row count leaves 4 before it
    // compares the rows.
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return data.eventsRoleFilter()->rowCount() != 4; }));
    EXPECT_EQ(column(data.eventsRoleFilter(), "code"), (QStringList{"3", "4", "1"})) << "6.2 is no error";
}

TEST_F(DiagnosticsDataTest, TheActiveErrorCountFollowsEachDiagnosticsChange)
{
    DiagnosticsData data;
    bind(data);
    QSignalSpy active(&data, &DiagnosticsData::numberOfActiveEventsChanged);
    // The container is emptied first and the signal sent later, to tell apart the count, which
    // waits for the signal, and the list, which does not.
    system->setActiveErrors({}, true);
    EXPECT_EQ(active.size(), 0) << "counted again only on diagnosticsChanged";
    emit system->diagnosticsChanged();
    ASSERT_EQ(active.size(), 1);
    EXPECT_EQ(data.numberOfActiveEvents(), 0);
    // The lists follow the container by themselves.
    EXPECT_EQ(column(data.eventsRoleFilter(), "code"), (QStringList{"1", "6"}));
    emit system->diagnosticsChanged();
    EXPECT_EQ(active.size(), 1) << "an unchanged count says nothing";
}

TEST_F(DiagnosticsDataTest, ResetTimeIsCachedUntilTheStatisticsChange)
{
    DiagnosticsData data;
    bind(data);
    // Reset times are asked for by the translated group name, so the test gets that text from the
    // same translations.
    const QString usage = KivoQDX::instance().translate(QStringLiteral("kpcd.statistic.grouping.911"));
    const QString dealer = KivoQDX::instance().translate(QStringLiteral("kpcd.statistic.grouping.912"));
    // With equal names the test could not tell which group's stamp was read.
    ASSERT_NE(usage, dealer);
    const auto set = system->parameterSet();
    const auto stamp = set->findParameter(Kivo::PId(0xC00000, 1, false));
    ASSERT_NE(stamp, nullptr);
    const QString before = stamp->property(Kivo::ParameterPropertyRole::DisplayValue).toString();
    // This first call also fills the cache that the later check relies on.
    EXPECT_EQ(data.statResetTime(usage), before);

    const QDateTime when(QDate(2026, 5, 4), QTime(9, 30), Qt::LocalTime);
    stamp->setBlobValue(Kivo::makeDealerDataTimestamp(nullptr, when));
    // The new display text is awaited before the cache is checked. Otherwise the old value could
    // come from the parameter itself and prove nothing.
    ASSERT_TRUE(KivoTest::processEventsUntil(
        [&] { return stamp->property(Kivo::ParameterPropertyRole::DisplayValue).toString() != before; }));
    const QString after = stamp->property(Kivo::ParameterPropertyRole::DisplayValue).toString();
    EXPECT_EQ(data.statResetTime(usage), before) << "served from the cache";
    // This signal drops the cached text, so the next call reads the stamp again.
    emit system->statsChanged();
    EXPECT_EQ(data.statResetTime(usage), after);

    // The other group reads its own stamp; any other group has none.
    EXPECT_EQ(data.statResetTime(dealer),
              set->findParameter(Kivo::PId(0xC00001, 1, false))->property(Kivo::ParameterPropertyRole::DisplayValue).toString());
    EXPECT_EQ(data.statResetTime(QStringLiteral("Service")), QString());
}

TEST_F(DiagnosticsDataTest, WithoutASystemTheListsKeepTheirLastContentAndTheResetTimeIsEmpty)
{
    DiagnosticsData unbound;
    unbound.set_kivoEngine(&engine);
    unbound.set_handle(12345);
    EXPECT_EQ(unbound.eventsRoleFilter()->rowCount(), 0);
    EXPECT_EQ(unbound.statResetTime(KivoQDX::instance().translate(QStringLiteral("kpcd.statistic.grouping.911"))),
              QString());

    DiagnosticsData data;
    bind(data);
    ASSERT_EQ(data.eventsRoleFilter()->rowCount(), 4);
    QSignalSpy events(&data, &DiagnosticsData::eventsRoleFilterChanged);
    // Going from a known document to an unknown handle neither empties the lists nor signals a
    // change: the 4 events and 2 statistics stay.
    data.set_handle(12345);
    EXPECT_EQ(events.size(), 0);
    EXPECT_EQ(data.eventsRoleFilter()->rowCount(), 4);
    EXPECT_EQ(data.statsRoleFilter()->rowCount(), 2);
}

TEST_F(DiagnosticsDataTest, AnotherSystemReplacesTheListsAndIsFollowedAlone)
{
    DiagnosticsData data;
    bind(data);
    const auto other = Kivo::System::create();
    // An entry in the log is not an active error, so the list gets one row while the count is 0.
    other->setEventLog({logEntry(3, 2, true, 0)}, true);
    engine.addDocument(other);
    data.set_handle(int(other->handle()));
    EXPECT_EQ(column(data.eventsRoleFilter(), "code"), QStringList{"3"});
    EXPECT_EQ(data.statsRoleFilter()->rowCount(), 0);
    EXPECT_EQ(data.numberOfActiveEvents(), 0);
    // The first System's changes no longer reach the count.
    QSignalSpy active(&data, &DiagnosticsData::numberOfActiveEventsChanged);
    emit system->diagnosticsChanged();
    EXPECT_EQ(active.size(), 0);
    // Shown again, it is followed once.
    data.set_handle(int(system->handle()));
    // Going back takes the count from 0 to 2, the first signal this spy sees. Emptying the errors
    // then takes it to 0 and gives the second.
    ASSERT_EQ(active.size(), 1);
    system->setActiveErrors({}, true);
    emit system->diagnosticsChanged();
    EXPECT_EQ(active.size(), 2);
}
