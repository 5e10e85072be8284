// The device list's proxy and data type on containers of keys made here:
// the order of the rows and sections, the locale's name order for equal
// times, the name filter, and a source that lacks a role.
#include "gui/devices/DeviceData.h"
#include "gui/devices/DeviceSortFilterProxyModel.h"
#include "gui/models/QObjectModel.h"

#include "tests/common/system/SystemTestSupport.h"

#include "engine/core/KivoEngine.h"
#include "engine/devices/RecentDevice.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/system/Container.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Key
{
    const char* name;
    int status;
    // Days before now; negative: never connected (an invalid time).
    int daysAgo;
};

std::shared_ptr<RecentDevice> makeKey(const Key& key, const QDateTime& now)
{
    auto device = std::make_shared<RecentDevice>();
    device->setName(QString::fromUtf8(key.name));
    // The last two digits come from the name, so a key keeps its address however often it is made
    // in one run: a remainder of 7 gives 02:11:22:33:44:07.
    device->setMacAddress(QStringLiteral("02:11:22:33:44:%1").arg(qHash(QString::fromUtf8(key.name)) % 100, 2, 10,
                                                                     QLatin1Char('0')));
    device->updateStatus(key.status);
    // Zero days means connected just now. A negative number skips the call and leaves the time as
    // the device was created with it.
    if (key.daysAgo >= 0)
        device->setLastConnected(now.addDays(-key.daysAgo));
    return device;
}

std::shared_ptr<Container<RecentDevice>> containerOf(const std::vector<Key>& keys)
{
    // One time for the whole container: keys with the same daysAgo get exactly equal times, and
    // the order does not depend on how long the loop takes.
    const QDateTime now = QDateTime::currentDateTime();
    auto container = std::make_shared<Container<RecentDevice>>();
    for (const Key& key : keys)
        container->add(makeKey(key, now));
    return container;
}

// Roles are looked up by name because their numbers belong to the source model. The texts come in
// the order of the rows, so comparing the list checks the sorting too.
QStringList column(const QAbstractItemModel* model, const QByteArray& roleName)
{
    const int role = model->roleNames().key(roleName, -1);
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, 0).data(role).toString();
    return values;
}

// The sections a list by "group" draws: one per run of equal texts.
QStringList sections(const QAbstractItemModel* model)
{
    // Just neighbours are compared, so a section that is torn apart counts twice: past,
    // discovered, past gives three runs where sorted rows give two. The number of runs therefore
    // also checks the grouping.
    QStringList runs;
    for (const QString& group : column(model, "group")) {
        if (runs.isEmpty() || runs.last() != group)
            runs << group;
    }
    return runs;
}

// Lets the proxy take its counts and its first sort.
void settle()
{
    // This runs the event loop for 20 ms instead of sleeping, so queued calls and short timers are
    // handled. Rows read before it may not be in their final order.
    QTest::qWait(20);
}

struct OrderCase
{
    const char* what;
    std::vector<Key> keys;
    QStringList expected;
};

} // namespace

TEST(DeviceListOrder, ConnectedThenMostRecentThenDiscoveredThenNameInLocaleOrder)
{
    // The default locale holds for the whole process and decides the collation, so it is set here
    // and put back to C at the end. The checks in between are EXPECTs, which do not leave the test
    // early.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::NewZealand));
    using S = CommonDefs::DeviceStatus;
    // Each case settles one step of the order. In the second, "Now" was last connected three days
    // ago and "Past" today, so the status must be compared before the time.
    const std::vector<OrderCase> cases = {
        {"keys connected before, most recent first, then the discovered one",
         {{"Yesterday", S::DeviceStatus_Recent, 1}, {"Found", S::DeviceStatus_Discovered, -1},
          {"Today", S::DeviceStatus_Recent, 0}, {"Last week", S::DeviceStatus_Recent, 7}},
         {"Today", "Yesterday", "Last week", "Found"}},
        {"the connected key above a more recent past one",
         {{"Past", S::DeviceStatus_Recent, 0}, {"Now", S::DeviceStatus_Connected, 3}},
         {"Now", "Past"}},
        // A plain comparison would put "Zed" first and "Émile" last.
        {"equal (invalid) times by the locale's collation",
         {{"Zed", S::DeviceStatus_Discovered, -1}, {"Émile", S::DeviceStatus_Discovered, -1},
          {"apple", S::DeviceStatus_Discovered, -1}},
         {"apple", "Émile", "Zed"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceData data;
        data.showDevices(containerOf(c.keys));
        settle();
        EXPECT_EQ(column(data.devices(), "name"), c.expected);
    }
    QLocale::setDefault(QLocale::c());
}

TEST(DeviceListOrder, PastAndDiscoveredKeysMakeTwoSectionsAndANewKeyIsSortedIn)
{
    using S = CommonDefs::DeviceStatus;
    auto container = containerOf({{"Yesterday", S::DeviceStatus_Recent, 1},
                                  {"Found", S::DeviceStatus_Discovered, -1},
                                  {"Today", S::DeviceStatus_Recent, 0}});
    DeviceData data;
    // Fetched before there are any devices and compared again at the end: a view may bind once and
    // keep the pointer.
    QAbstractItemModel* const devices = data.devices();
    data.showDevices(container);
    settle();
    EXPECT_EQ(sections(devices), (QStringList{qtTrId("gui.device_category.past_connected"),
                                              qtTrId("gui.device_category.discovered")}));

    // A search finds one more, a reconnection makes one the connected key.
    container->add(makeKey({"Also found", S::DeviceStatus_Discovered, -1}, QDateTime::currentDateTime()));
    // This index follows the order of adding, not that of the rows, so it is "Yesterday". Being
    // connected lifts it above the more recent "Today".
    container->items[0]->updateStatus(S::DeviceStatus_Connected);
    settle();
    // "Also found" was added last but stands before "Found": neither has a valid time, so the name
    // decides. The container was changed directly, without another showDevices().
    EXPECT_EQ(column(devices, "name"), (QStringList{"Yesterday", "Today", "Also found", "Found"}));
    // Connected, past and discovered keys are now one section each.
    EXPECT_EQ(sections(devices).size(), 3);
    EXPECT_EQ(data.devices(), devices) << "the proxy is never replaced";
}

TEST(DeviceListOrder, FilterTextShowsOnlyNamesContainingItInAnyCaseAfterTheDelay)
{
    using S = CommonDefs::DeviceStatus;
    DeviceData data;
    data.showDevices(containerOf({{"Lab chair", S::DeviceStatus_Recent, 1},
                                  {"ABBEY ROAD", S::DeviceStatus_Recent, 2},
                                  {"Workshop", S::DeviceStatus_Discovered, -1}}));
    settle();
    data.proxy()->set_filterString(QStringLiteral("ab"));
    EXPECT_EQ(data.devices()->rowCount(), 3) << "the filter waits for typing to stop";
    // The margin on top of the delay lets the timer fire and the rows change before they are read.
    QTest::qWait(RoleFilterProxyModel::DebounceMs + 100);
    EXPECT_EQ(column(data.devices(), "name"), (QStringList{"Lab chair", "ABBEY ROAD"}));
    data.proxy()->set_filterString(QString());
    EXPECT_EQ(data.devices()->rowCount(), 3) << "an emptied box shows every key at once";
}

TEST(DeviceListOrder, ASourceWithoutAStatusRoleSortsByRoleZeroFirst)
{
    QStandardItemModel source;
    // No role is called "status" here, while "lastConnected" exists but is set on no item, so the
    // times are equal and cannot decide the order.
    source.setItemRoleNames({{Qt::DisplayRole, "display"}, {Qt::UserRole, "name"}, {Qt::UserRole + 1, "lastConnected"}});
    const QList<std::pair<int, QString>> rows = {{2, "b"}, {1, "c"}, {2, "a"}};
    for (const auto& row : rows) {
        // appendRow() hands the item over to the source model, which deletes it.
        auto* item = new QStandardItem;
        item->setData(row.first, Qt::DisplayRole);
        item->setData(row.second, Qt::UserRole);
        source.appendRow(item);
    }
    DeviceSortFilterProxyModel proxy;
    ASSERT_TRUE(proxy.setSourceModelAndRoleNames(&source, {QByteArrayLiteral("name")}));
    settle();
    // A role that is not found is 0, the number of Qt::DisplayRole, so the first sort step reads
    // the display numbers: "c" has 1 and leads, while "b" and "a" share 2 and are ordered by name.
    EXPECT_EQ(proxy.statusRole(), 0);
    EXPECT_EQ(proxy.lastConnectedRole(), Qt::UserRole + 1);
    EXPECT_EQ(column(&proxy, "name"), (QStringList{"c", "a", "b"}));
}

TEST(DeviceListOrder, AnEngineWithoutADeviceListLeavesTheListEmpty)
{
    KivoEngine engine; // never started: no device list yet
    DeviceData data;
    // Two states are passed through: an engine that has no device list to offer, then no engine at
    // all. The proxy has to exist throughout, since devices() is used afterwards without a check.
    data.set_kivoEngine(&engine);
    data.set_kivoEngine(nullptr);
    settle();
    EXPECT_EQ(data.devices()->rowCount(), 0);
}
