// Joystick shaping: loading the quadrants from the document's program,
// recording deflections, nudging by hand, the list model's rows and roles,
// and the commit handed to the engine's queue.
#include "tests/gui/window/TuningDocuments.h"

#include "gui/tuning/JoystickShaping.h"

#include "engine/core/KivoEngine.h"
#include "engine/core/QueueItem.h"

#include "KivoCommon/system/System.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Record = KivoComms::ChairTuning::JoystickShapingStatusData;

// The default prefix is the one at which the fixture's document has all four directions.
Record record(double x, double y, uint8_t prefix = 1)
{
    Record r;
    r.joystickX = x;
    r.joystickY = y;
    r.prefix = prefix;
    return r;
}

class JoystickShapingTest : public ::testing::Test
{
protected:
    // Each row gives id, prefix, minimum, maximum, value and name, so forward at prefix 1 has the
    // value 80 and a lower limit of 20. The document is known to the engine before the view gets
    // its handle. Nothing is loaded here yet: that waits for the first status record.
    void SetUp() override
    {
        // Prefix 1: the joystick the chair reports on; prefix 2 another one.
        document = tuningDocument({
            {JoystickShaping::ForwardId, 1, 20.0, 100.0, 80.0, "Forward throw"},
            {JoystickShaping::ReverseId, 1, 20.0, 100.0, 60.0, "Reverse throw"},
            {JoystickShaping::LeftId, 1, 25.0, 100.0, 70.0, "Left throw"},
            {JoystickShaping::RightId, 1, 25.0, 100.0, 75.0, "Right throw"},
            {JoystickShaping::ForwardId, 2, 20.0, 100.0, 40.0, "Forward throw"},
        });
        engine.addDocument(document);
        shaping.set_handle(int(document->handle()));
        shaping.set_kivoEngine(&engine);
        model = qobject_cast<QAbstractItemModel*>(shaping.parameterListModel());
    }

    // Reads through the model's public interface, as an attached view would. An invalid variant
    // converts to 0.0 or false in the callers, so a missing role shows up as a wrong value.
    QVariant cell(int row, int role) const { return model->data(model->index(row, 0), role); }
    double value(int row) const { return cell(row, JoystickShaping::ValueRole).toDouble(); }
    // The first record only loads.
    void begin()
    {
        // The centred stick records no deflection, so every test that starts here sees the
        // document's values with parametersChanged still false.
        shaping.onJoystickShapingStatusDataChanged(record(0.0, 0.0));
        ASSERT_TRUE(shaping.ready());
    }

    // The engine is declared before the view, so it is destroyed after it. The model pointer is
    // obtained from the view and must not be used beyond the view's life.
    KivoEngine engine; // never started: its documents, signal and queue
    std::shared_ptr<Kivo::System> document;
    JoystickShaping shaping;
    QAbstractItemModel* model = nullptr;
};

} // namespace

TEST_F(JoystickShapingTest, TheFirstRecordOnlyLoadsTheQuadrantsAndMakesItReady)
{
    ASSERT_TRUE(model);
    EXPECT_FALSE(shaping.ready());
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Forward), 0.0) << "nothing is loaded before the first record";
    QSignalSpy rows(model, &QAbstractItemModel::dataChanged);

    // Both deflections are far beyond the minimums and are published as joystickX and joystickY,
    // yet the quadrants must show the loaded values: this record triggers the load and is not
    // recorded itself.
    shaping.onJoystickShapingStatusDataChanged(record(-90.0, 95.0));
    EXPECT_TRUE(shaping.ready());
    EXPECT_FALSE(shaping.parametersChanged());
    EXPECT_DOUBLE_EQ(shaping.joystickX(), -90.0);
    EXPECT_DOUBLE_EQ(shaping.joystickY(), 95.0);
    // The calibration getters are read while this table is built, so it has to come after the
    // record that loads them.
    const struct
    {
        int row;
        double value;
        double minimum;
        int pid;
        double cal;
    } loaded[] = {
        {JoystickShaping::Forward, 80.0, 20.0, 228, shaping.joystickCalForward()},
        {JoystickShaping::Backward, 60.0, 20.0, 229, shaping.joystickCalReverse()},
        {JoystickShaping::Left, 70.0, 25.0, 230, shaping.joystickCalLeft()},
        {JoystickShaping::Right, 75.0, 25.0, 231, shaping.joystickCalRight()},
    };
    for (const auto& l : loaded) {
        SCOPED_TRACE(l.row);
        EXPECT_DOUBLE_EQ(value(l.row), l.value);
        EXPECT_DOUBLE_EQ(cell(l.row, JoystickShaping::MinValueRole).toDouble(), l.minimum);
        EXPECT_EQ(cell(l.row, JoystickShaping::PidRole).toInt(), l.pid);
        // This role marks a value that is still the loaded one. A recorded deflection or an offset
        // by hand clears it.
        EXPECT_TRUE(cell(l.row, JoystickShaping::InitialValueRole).toBool());
        EXPECT_FALSE(cell(l.row, JoystickShaping::ActiveDeflectionRole).toBool()) << "the deflection is not recorded";
        EXPECT_DOUBLE_EQ(l.cal, l.value);
    }
    EXPECT_EQ(cell(JoystickShaping::Left, JoystickShaping::NameRole).toString(), QStringLiteral("Left throw"));
    ASSERT_GE(rows.count(), 1);
    // The two arguments are the first and last index of the changed range, so one signal covers
    // all four rows.
    EXPECT_EQ(rows.last().at(0).value<QModelIndex>().row(), 0);
    EXPECT_EQ(rows.last().at(1).value<QModelIndex>().row(), 3);
}

TEST_F(JoystickShapingTest, TheFirstDeflectionPastTheMinimumReplacesTheValueLaterOnesOnlyRaiseIt)
{
    begin();
    // The steps share one object and depend on their order. 50 replaces the loaded 80 although it
    // is smaller, because it is the first one recorded; after that 70 raises the value and 60
    // leaves it alone.
    const struct
    {
        double y;
        double forward;
        bool active;
        bool changed;
    } steps[] = {
        {15.0, 80.0, false, false}, // below the minimum of 20: nothing
        {50.0, 50.0, true, true},   // replaces the loaded 80
        {70.0, 70.0, true, true},
        {60.0, 70.0, true, true},
        {0.0, 70.0, false, true},   // centred: nothing recorded, none active
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.y);
        shaping.onJoystickShapingStatusDataChanged(record(0.0, s.y));
        EXPECT_DOUBLE_EQ(value(JoystickShaping::Forward), s.forward);
        EXPECT_DOUBLE_EQ(shaping.joystickCalForward(), s.forward);
        // The active mark follows the current record, so 60 is active although it changes no
        // value, and centring clears it. parametersChanged, once set, stays set.
        EXPECT_EQ(cell(JoystickShaping::Forward, JoystickShaping::ActiveDeflectionRole).toBool(), s.active);
        EXPECT_EQ(shaping.parametersChanged(), s.changed);
    }
    EXPECT_FALSE(cell(JoystickShaping::Forward, JoystickShaping::InitialValueRole).toBool());
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Backward), 60.0) << "the other directions keep theirs";
}

TEST_F(JoystickShapingTest, EachAxisRecordsInTheDirectionOfItsSign)
{
    begin();
    // The sign picks the direction and the magnitude is stored: x = -40 goes to Left as 40, y =
    // -35 to Backward as 35. Right and Forward keep what was loaded.
    shaping.onJoystickShapingStatusDataChanged(record(-40.0, -35.0));
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Left), 40.0);
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Backward), 35.0);
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Right), 75.0);
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Forward), 80.0);
    // Left loses its active mark as the stick moves over to the right, but keeps its recorded 40.
    shaping.onJoystickShapingStatusDataChanged(record(55.0, 0.0));
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Right), 55.0);
    EXPECT_FALSE(cell(JoystickShaping::Left, JoystickShaping::ActiveDeflectionRole).toBool());
    EXPECT_TRUE(cell(JoystickShaping::Right, JoystickShaping::ActiveDeflectionRole).toBool());
    EXPECT_DOUBLE_EQ(shaping.joystickCalLeft(), 40.0);
    EXPECT_DOUBLE_EQ(shaping.joystickCalRight(), 55.0);
}

TEST_F(JoystickShapingTest, OffsetsAreLimitedAndTheButtonsFollowTheShownValue)
{
    begin();
    // Results are held within the parameter's own limits: 25.4 - 1.0 = 24.4 becomes the minimum
    // 25. The buttons go by the rounded value, so 99.6 counts as 100 and cannot be increased
    // although 0.4 is left.
    const struct
    {
        int id;
        double start; // reached by a deflection first
        double amount;
        double result;
        bool increase;
        bool decrease;
    } cases[] = {
        {228, 99.6, 1.0, 100.0, false, true},  // limited; 100 shown: no further increase
        {228, 99.4, 0.2, 99.6, false, true},   // 99.6 shows as 100
        {230, 25.4, -1.0, 25.0, true, false},  // down to the minimum
        {231, 60.0, -1.0, 59.0, true, true},
        {229, 30.0, 1.0, 31.0, true, true},
    };
    const auto rowOf = [](int id) {
        return id == 228 ? JoystickShaping::Forward : id == 229 ? JoystickShaping::Backward
                         : id == 230 ? JoystickShaping::Left : JoystickShaping::Right;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.start);
        // Puts the start value on the axis and sign that belong to the id. The other axis stays at
        // 0 and records nothing.
        const double x = c.id == 230 ? -c.start : c.id == 231 ? c.start : 0.0;
        const double y = c.id == 228 ? c.start : c.id == 229 ? -c.start : 0.0;
        // Returns to the loaded values, so that the next deflection replaces again instead of only
        // raising. Without it the 99.4 of the second case would lie below the 100 left by the
        // first and would not be recorded.
        shaping.reset();
        shaping.onJoystickShapingStatusDataChanged(record(x, y));
        shaping.offsetParameter(c.id, c.amount);
        const int row = rowOf(c.id);
        // Sums such as 99.4 + 0.2 are not exact in binary, hence the tolerance.
        EXPECT_NEAR(value(row), c.result, 1e-9);
        EXPECT_EQ(cell(row, JoystickShaping::IncreaseEnabledRole).toBool(), c.increase);
        EXPECT_EQ(cell(row, JoystickShaping::DecreaseEnabledRole).toBool(), c.decrease);
        EXPECT_TRUE(shaping.parametersChanged());
    }
}

TEST_F(JoystickShapingTest, AnOffsetByHandLeavesTheShownCalibrationAndAnUnknownIdOnlyMarksAChange)
{
    begin();
    // 80 - 5 = 75 reaches the model row only. A recorded deflection moves the row and
    // joystickCalForward together, an offset does not.
    shaping.offsetParameter(228, -5.0);
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Forward), 75.0);
    EXPECT_FALSE(cell(JoystickShaping::Forward, JoystickShaping::InitialValueRole).toBool());
    EXPECT_DOUBLE_EQ(shaping.joystickCalForward(), 80.0);

    shaping.reset();
    EXPECT_FALSE(shaping.parametersChanged());
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Forward), 80.0);
    // No row has the id 5. The change flag is set all the same, while all four rows keep their
    // loaded mark.
    shaping.offsetParameter(5, 1.0);
    EXPECT_TRUE(shaping.parametersChanged());
    for (int row = 0; row < JoystickShaping::Count; ++row)
        EXPECT_TRUE(cell(row, JoystickShaping::InitialValueRole).toBool()) << row;
}

TEST_F(JoystickShapingTest, ARecordOfAnotherPrefixReloadsFromThatPrefixFirst)
{
    begin();
    shaping.onJoystickShapingStatusDataChanged(record(0.0, 50.0));
    ASSERT_DOUBLE_EQ(value(JoystickShaping::Forward), 50.0);
    // The prefix changes within a single record, and the deflection in that same record still
    // counts, unlike in the very first record, which only loads.
    shaping.onJoystickShapingStatusDataChanged(record(0.0, 35.0, 2));
    EXPECT_EQ(shaping.prefix(), 2);
    // Loaded 40 at prefix 2, then replaced by the deflection: without the
    // reload 35 would not pass the 50 recorded at prefix 1.
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Forward), 35.0);
    // Prefix 2 has no reverse parameter: the quadrant keeps what it had.
    EXPECT_DOUBLE_EQ(value(JoystickShaping::Backward), 60.0);
}

TEST_F(JoystickShapingTest, TheModelAnswersOnlyItsRowsAndRoles)
{
    EXPECT_EQ(model->rowCount(), 4);
    // The count does not depend on the parent: an index of one of the model's own rows gets 4 as
    // well.
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 4);
    EXPECT_FALSE(model->data(QModelIndex(), JoystickShaping::ValueRole).isValid());
    EXPECT_FALSE(cell(0, Qt::DisplayRole).isValid());
    EXPECT_FALSE(cell(0, 264).isValid());
    const QHash<int, QByteArray> names = model->roleNames();
    EXPECT_EQ(names.size(), 8);
    // QML delegates reach roles by these names, so their spelling is part of the model's
    // interface.
    EXPECT_EQ(names.value(JoystickShaping::IncreaseEnabledRole), QByteArray("increaseEnabled"));
    EXPECT_EQ(names.value(JoystickShaping::MinValueRole), QByteArray("minValue"));
    // Without a document nothing loads and reset does nothing.
    JoystickShaping bare;
    bare.reset();
    bare.onJoystickShapingStatusDataChanged(record(0.0, 0.0, 3));
    // The four rows exist even when nothing was loaded, so index(0, 0) is valid and the row
    // answers with 0 and an empty name.
    auto* bareModel = qobject_cast<QAbstractItemModel*>(bare.parameterListModel());
    EXPECT_DOUBLE_EQ(bareModel->data(bareModel->index(0, 0), JoystickShaping::ValueRole).toDouble(), 0.0);
    EXPECT_TRUE(bareModel->data(bareModel->index(0, 0), JoystickShaping::NameRole).toString().isEmpty());
}

TEST_F(JoystickShapingTest, CommitQueuesTheFourValuesMutedForTheEngine)
{
    begin();
    // Each record fills two quadrants, left and forward here, right and reverse in the next, so
    // all four committed values differ from the loaded ones.
    shaping.onJoystickShapingStatusDataChanged(record(-45.0, 65.0));
    shaping.onJoystickShapingStatusDataChanged(record(50.0, -30.0));
    shaping.commit();
    ASSERT_EQ(engine.pendingTaskNames(), QStringList{"commitJoystickShapingResults"});
    // The engine was never started, so the item is still in the queue for the test to take out.
    const QueueItem item = engine.popQueueItem();
    EXPECT_EQ(item.priority(), 0);
    EXPECT_EQ(item.notify(), QueueNotify::MUTE);
    const auto& args = item.arguments();
    // The arguments are untyped pointers: the prefix in slot 0, the four values in slots 1 to 4,
    // and null in slot 5. The casts below must name the types commit stored, as the compiler
    // cannot check them.
    ASSERT_TRUE(args[0].data && args[5].data == nullptr);
    EXPECT_EQ(*static_cast<const uint8_t*>(args[0].data), 1);
    // This order differs from the model's rows, which run forward, backward, left, right. Swapping
    // two values here would go unnoticed by the types.
    const double expected[] = {45.0, 50.0, 65.0, 30.0}; // left, right, forward, reverse
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(*static_cast<const double*>(args[i + 1].data), expected[i]) << i;
}

TEST_F(JoystickShapingTest, FollowsTheEngineSignalOnceAndQueued)
{
    // Setting the engine again connects nothing twice.
    shaping.set_kivoEngine(nullptr);
    // SetUp has already set this engine once, so this is the second time, with null in between.
    shaping.set_kivoEngine(&engine);
    QSignalSpy x(&shaping, &JoystickShaping::joystickXChanged);
    emit engine.joystickShapingStatusDataChanged(record(12.0, 0.0));
    QCoreApplication::processEvents();
    EXPECT_EQ(x.count(), 1);
    EXPECT_TRUE(shaping.ready());
}

TEST(JoystickShapingLocale, TheLoadedValuesDoNotDependOnTheUsersNumberFormat)
{
    // The parameters' display texts follow the user's locale ("80,5" in
    // German); the quadrants hold numbers.
    const QLocale before;
    // The German default must be in force while the document is built and while the record loads
    // it. The old default returns before the first expectation, and no assertion in between can
    // leave the test early.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    KivoEngine engine;
    const std::shared_ptr<Kivo::System> document = tuningDocument({
        {JoystickShaping::ForwardId, 1, 20.5, 100.0, 80.5, "Forward throw"},
    });
    engine.addDocument(document);
    JoystickShaping shaping;
    shaping.set_handle(int(document->handle()));
    shaping.set_kivoEngine(&engine);
    shaping.onJoystickShapingStatusDataChanged(record(0.0, 0.0));
    QLocale::setDefault(before);
    auto* model = qobject_cast<QAbstractItemModel*>(shaping.parameterListModel());
    EXPECT_DOUBLE_EQ(model->data(model->index(JoystickShaping::Forward, 0), JoystickShaping::ValueRole).toDouble(),
                     80.5);
    EXPECT_DOUBLE_EQ(model->data(model->index(JoystickShaping::Forward, 0), JoystickShaping::MinValueRole).toDouble(),
                     20.5);
    EXPECT_DOUBLE_EQ(shaping.joystickCalForward(), 80.5);
}
