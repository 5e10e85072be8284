// The object list model over the system model's containers: roles from the
// record type's properties, rows that follow the container, cells that
// follow the records' notify signals, and writes that never wait for
// another thread.
#include "gui/models/QObjectModel.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/LogCapture.h"

#include "KivoCommon/system/ChairConfigSlot.h"
#include "KivoCommon/system/Container.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <future>

// A record whose property 3 is named "model"; gamma and delta share one
// notify signal.
class ReservedNameRecord : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int alpha READ alpha NOTIFY alphaChanged)
    Q_PROPERTY(QString beta READ beta CONSTANT)
    Q_PROPERTY(int model READ alpha CONSTANT)
    Q_PROPERTY(int gamma READ gamma NOTIFY pairChanged)
    Q_PROPERTY(int delta READ delta NOTIFY pairChanged)

public:
    // Also the READ function of the model property, so the reserved name has a working getter and
    // can lose its role only because of its name.
    int alpha() const { return 1; }
    QString beta() const { return QStringLiteral("b"); }
    int gamma() const { return m_pair; }
    // One above gamma, so a single setPair moves both values: setPair(7) gives gamma 7 and delta
    // 8.
    int delta() const { return m_pair + 1; }
    void setPair(int value)
    {
        // Stored before the signal goes out, because a directly connected receiver reads the
        // getters during the emit. There is no equality check, so a repeated value is signalled
        // too.
        m_pair = value;
        emit pairChanged();
    }

signals:
    void alphaChanged();
    void pairChanged();

private:
    int m_pair = 0;
};

namespace {

using SlotContainer = Container<Kivo::ChairConfigSlot>;

// The second constructor argument is derived from the name: slot(2) passes true, slot(1, "Before")
// passes false.
std::shared_ptr<Kivo::ChairConfigSlot> slot(int id, const QString& name = QString())
{
    return std::make_shared<Kivo::ChairConfigSlot>(id, name.isEmpty(), name);
}

} // namespace

TEST(QObjectModel, AReservedPropertyNameGetsNoRoleAndItsNumberIsSkipped)
{
    // The capture stands before the model is built, so the message is counted whether the
    // constructor or the first lookup logs it.
    LogCapture log("log.main");
    QObjectModel<ReservedNameRecord> model;
    const QHash<int, QByteArray> roles = model.roleNames();
    // A role number is Qt::UserRole (256) plus the property's index in the meta-object, where
    // QObject's own objectName has index 0. So alpha is 256 + 1 = 257 and delta is 256 + 5 = 261.
    EXPECT_EQ(roles.value(256), "objectName");
    EXPECT_EQ(roles.value(257), "alpha");
    EXPECT_EQ(roles.value(258), "beta");
    // The refused property's number stays unused and the later ones do not close up: gamma is
    // still 256 + 4 = 260.
    EXPECT_FALSE(roles.contains(259));
    EXPECT_EQ(roles.value(260), "gamma");
    EXPECT_EQ(roles.value(261), "delta");
    EXPECT_EQ(model.roleForName("model"), -1);
    EXPECT_EQ(model.roleForName("objectName"), 256);
    EXPECT_EQ(model.roleForName("nothing"), -1);
    ASSERT_EQ(log.count(QStringLiteral("Can't have \"model\" as a role name")), 1) << log.joined().toStdString();
}

TEST(QObjectModel, ASignalNotifyingTwoPropertiesGivesBothRolesInOneChange)
{
    auto records = std::make_shared<Container<ReservedNameRecord>>();
    auto record = std::make_shared<ReservedNameRecord>();
    records->add(record);
    QObjectModel<ReservedNameRecord> model(records.get());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    record->setPair(7);
    // pairChanged notifies two properties, but one emit has to arrive as one dataChanged that
    // names both roles.
    ASSERT_EQ(changed.count(), 1);
    QVector<int> roles = changed.at(0).at(2).value<QVector<int>>();
    // The order of the roles inside the change is left open, so they are sorted before the
    // comparison.
    std::sort(roles.begin(), roles.end());
    EXPECT_EQ(roles, (QVector<int>{260, 261}));
    EXPECT_EQ(model.data(model.index(0), 261).toInt(), 8);
}

TEST(QObjectModel, RowsFollowTheContainerInItsOrder)
{
    auto records = std::make_shared<SlotContainer>();
    for (int id = 1; id <= 3; ++id)
        records->add(slot(id, QStringLiteral("Slot %1").arg(id)));
    QObjectModel<Kivo::ChairConfigSlot> model(records.get());
    ASSERT_EQ(model.rowCount(), 3);
    // Role 257 reads back the id given to slot(), so row 0 must give 1 and row 2 must give 3.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model.data(model.index(row), 257).toInt(), row + 1);
    EXPECT_EQ(model.roleNames().value(259), "chairConfigSlotName");

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy counted(&model, &QObjectModelBase::countChanged);
    records->add(slot(4));
    records->add(slot(5));
    // Inserting at the front moves the other rows down by one. The ids are now 6, 1, 2, 3, 4, 5,
    // so row 0 reads 6 and row 5 reads 5.
    records->insert(0, slot(6));
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(counted.count(), 3);
    EXPECT_EQ(model.count(), 6);
    EXPECT_EQ(model.data(model.index(0), 257).toInt(), 6);
    EXPECT_EQ(model.data(model.index(5), 257).toInt(), 5);
    // One past the last row reads nothing.
    EXPECT_FALSE(model.data(model.index(0).sibling(6, 0), 257).isValid());
    EXPECT_FALSE(model.data(model.index(0), 9999).isValid());

    // Row 1 holds id 1 since 6 was put in front of it. Removing it leaves 6, 2, 3, 4, 5, so row 1
    // then reads 2.
    const auto second = model.item(1);
    records->remove(second);
    EXPECT_EQ(model.count(), 5);
    EXPECT_EQ(model.data(model.index(1), 257).toInt(), 2);
}

TEST(QObjectModel, ARenamedSlotChangesExactlyItsNameRole)
{
    auto records = std::make_shared<SlotContainer>();
    auto first = slot(1, QStringLiteral("Before"));
    records->add(first);
    records->add(slot(2));
    QObjectModel<Kivo::ChairConfigSlot> model(records.get());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    first->setChairConfigSlotName(QStringLiteral("After"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    // To a view, an empty role list means that all roles changed, so the exact list matters here
    // and not just the row.
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{259});
    EXPECT_EQ(model.data(model.index(0), 259).toString(), QStringLiteral("After"));
}

TEST(QObjectModel, ChangesThatShowNothingEmitNothing)
{
    auto records = std::make_shared<SlotContainer>();
    QObjectModel<Kivo::ChairConfigSlot> model(records.get());
    QSignalSpy counted(&model, &QObjectModelBase::countChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.clear();
    // Called by hand with records that have no row: slot(9) was never added and a null pointer
    // names none. Such calls have to return before rows or the count are signalled.
    model.cont_removed(slot(9));
    model.cont_removed(nullptr);
    model.cont_added(nullptr);
    // A record of another type is no row.
    model.cont_added(std::make_shared<ReservedNameRecord>());
    EXPECT_EQ(counted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_TRUE(model.isEmpty());
}

TEST(QObjectModel, ADestroyedContainerClearsTheModelAndReachesItNoMore)
{
    auto records = std::make_shared<SlotContainer>();
    auto kept = slot(1, QStringLiteral("Kept"));
    records->add(kept);
    records->add(slot(2));
    QObjectModel<Kivo::ChairConfigSlot> model(records.get());
    // The test holds the only reference shown here, so this destroys the container while the
    // model, built on its raw pointer, is still alive. The model must empty itself in response.
    records.reset();
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.rowCount(), 0);
    // The record outlives its container; its changes no longer reach the model.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    kept->setChairConfigSlotName(QStringLiteral("Later"));
    EXPECT_EQ(changed.count(), 0);
}

TEST(QObjectModel, SetDataOnTheRecordsThreadWritesAtOnce)
{
    auto records = std::make_shared<SlotContainer>();
    records->add(slot(1, QStringLiteral("Old")));
    QObjectModel<Kivo::ChairConfigSlot> model(records.get());
    // The records live in the test's own thread, so the write happens inside setData and the next
    // line can read it without running events.
    EXPECT_TRUE(model.setData(model.index(0), QStringLiteral("New"), 259));
    EXPECT_EQ(model.data(model.index(0), 259).toString(), QStringLiteral("New"));
    EXPECT_FALSE(model.setData(model.index(0), 1, 9999));
    EXPECT_FALSE(model.setData(model.index(0).sibling(1, 0), QStringLiteral("x"), 259));
    EXPECT_TRUE(model.flags(model.index(0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(model.index(0)).testFlag(Qt::ItemNeverHasChildren));
}

// The engine thread waits for the GUI thread (as while it asks the user)
// when the user edits one of its records: the write is posted, the GUI
// thread goes on, and the record changes once its thread is free again.
TEST(QObjectModel, SetDataForABusyRecordThreadIsPostedWithoutWaiting)
{
    KivoTest::EngineThread engineThread;
    std::shared_ptr<SlotContainer> records;
    std::shared_ptr<Kivo::ChairConfigSlot> record;
    // A QObject belongs to the thread that creates it. Building the container and the slot in here
    // is what puts them in a different thread from the model below.
    engineThread.run([&] {
        records = std::make_shared<SlotContainer>();
        record = slot(1, QStringLiteral("Old"));
        records->add(record);
    });
    QObjectModel<Kivo::ChairConfigSlot> model(records.get());
    ASSERT_EQ(model.count(), 1);

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The task captures its own copy of the shared_future, so it does not refer to a local
    // variable of the test while it blocks the engine thread.
    engineThread.post([released] { released.wait(); });
    // True means that the write was accepted, not that it is done: the record still holds "Old" on
    // the next line. If setData waited for the engine thread the test would hang here, since that
    // thread is freed only by set_value further down.
    EXPECT_TRUE(model.setData(model.index(0), QStringLiteral("New"), 259));
    EXPECT_EQ(record->chairConfigSlotName(), QStringLiteral("Old"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    release.set_value();
    // The stand-in thread has no event loop of its own: it runs its posted events here.
    engineThread.run([] { QCoreApplication::sendPostedEvents(); });
    // The record's change comes from another thread, so it reaches the model only while this
    // thread runs its events.
    EXPECT_TRUE(KivoTest::processEventsUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(model.data(model.index(0), 259).toString(), QStringLiteral("New"));
    // The test's references are dropped in the engine thread, so the objects are not destroyed
    // from a thread they do not belong to.
    engineThread.run([&] {
        records.reset();
        record.reset();
    });
}

#include "QObjectModelTest.moc"
