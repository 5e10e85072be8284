// The live-diagnostics row models: how rows of one chair channel merge and
// where they go, what samples do to a row, which sections stream, and the
// texts of status numbers and drive streams.
#include "gui/livediag/LDActuatorChannelModel.h"
#include "gui/livediag/LDControlInputModel.h"
#include "gui/livediag/LDSimpleMeasurementModel.h"
#include "gui/livediag/LiveDiagnosticsTexts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<KivoComms::LDStartSessionEntry>;

// Actuator channel n (1-14): status stream 25 + n, current stream 11 + n.
ActuatorChannel actuator(int channel, bool status, const QString& module = QStringLiteral("Power module A"),
                         uint8_t node = 1)
{
    // Sets just one of the two stream ids, as the engine lists the streams separately; the other
    // keeps its default. Channel 3 gives status id 28 or current id 14, and the model has to join
    // the two into one row.
    ActuatorChannel row;
    (status ? row.statusId : row.currentId) = status ? 25 + channel : 11 + channel;
    row.nodeAddress = node;
    row.moduleName = module;
    row.channelName = QStringLiteral("Actuator %1").arg(channel);
    row.channelReason = 7;
    row.prefix = uint8_t(channel);
    return row;
}

// Control input n (1-20): status stream 91 + n (n <= 4), resistance 219 + n.
ControlInput input(int channel, bool status, const QString& module = QStringLiteral("Input module A"))
{
    // As with the actuators, one call describes one stream: input 2 gives status id 93 or
    // resistance id 221.
    ControlInput row;
    (status ? row.statusId : row.resistanceId) = status ? 91 + channel : 219 + channel;
    row.nodeAddress = 2;
    row.moduleName = module;
    row.channelName = QStringLiteral("Input %1").arg(channel);
    row.channelReason = 8;
    row.prefix = uint8_t(channel);
    return row;
}

Measurement measurement(int id, bool streaming, const QString& module = QString())
{
    Measurement row;
    row.id = id;
    row.nodeAddress = 1;
    row.moduleName = module;
    row.channelName = QStringLiteral("Stream %1").arg(id);
    row.streaming = streaming;
    return row;
}

// Takes the id first and the node last so that the node can default to 1, while LDValue itself is
// filled in the order node, id, value.
KivoComms::LDValue sample(uint16_t id, double value, uint8_t node = 1)
{
    return KivoComms::LDValue{node, id, value};
}

// Writes the entries as "address:streamId" separated by blanks, for example "1:26 1:12". One
// string comparison then checks content, count and order.
QString entriesText(const Entries& entries)
{
    QStringList parts;
    for (const auto& entry : entries)
        parts << QStringLiteral("%1:%2").arg(entry.address).arg(entry.streamId);
    return parts.join(' ');
}

} // namespace

TEST(LDTexts, StatusNumbersAndDriveStreamsGiveTheirIds)
{
    // No translator is installed: a text is its id.
    struct Case
    {
        QString (*text)(int);
        int value;
        const char* id;
    };
    // The cases sit at the edges of each range. Actuator statuses run from 0 to 9, input bands
    // from 0 to 16 with named states from 17 to 21, and drive streams from 0 to 10. Outside its
    // range a status falls back to an "unknown" text, whereas a drive stream gives an empty
    // string.
    const Case cases[] = {
        {&LiveDiagnosticsTexts::actuatorStatusText, 0, "gui.live_diagnostics.actuatorStatus.disabled"},
        {&LiveDiagnosticsTexts::actuatorStatusText, 6, "gui.live_diagnostics.actuatorStatus.maxOperationTimeExceeded"},
        {&LiveDiagnosticsTexts::actuatorStatusText, 9, "gui.live_diagnostics.actuatorStatus.shortCircuit"},
        {&LiveDiagnosticsTexts::actuatorStatusText, 10, "gui.live_diagnostics.actuatorStatus.unknown"},
        {&LiveDiagnosticsTexts::actuatorStatusText, -1, "gui.live_diagnostics.actuatorStatus.unknown"},
        {&LiveDiagnosticsTexts::controlInputStatusText, 0, "gui.live_diagnostics.control_input.status.band0"},
        {&LiveDiagnosticsTexts::controlInputStatusText, 16, "gui.live_diagnostics.control_input.status.band16"},
        {&LiveDiagnosticsTexts::controlInputStatusText, 17, "gui.live_diagnostics.control_input.status.invalid"},
        {&LiveDiagnosticsTexts::controlInputStatusText, 18,
         "gui.live_diagnostics.control_input.status.failsafeOpenCircuit"},
        {&LiveDiagnosticsTexts::controlInputStatusText, 21, "gui.live_diagnostics.control_input.status.error"},
        {&LiveDiagnosticsTexts::controlInputStatusText, 22, "gui.live_diagnostics.control_input.status.unknown"},
        {&LiveDiagnosticsTexts::controlInputStatusText, -1, "gui.live_diagnostics.control_input.status.unknown"},
        {&LiveDiagnosticsTexts::driveViewStreamName, 0, "gui.live_diagnostics.drive_view.battery_voltage"},
        {&LiveDiagnosticsTexts::driveViewStreamName, 4, "gui.live_diagnostics.drive_view.right_motor_current"},
        {&LiveDiagnosticsTexts::driveViewStreamName, 10, "gui.live_diagnostics.drive_view.state_of_charge"},
        {&LiveDiagnosticsTexts::driveViewStreamName, 11, ""},
        {&LiveDiagnosticsTexts::driveViewStreamName, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.text(c.value), QString::fromLatin1(c.id));
    }
    EXPECT_EQ(LiveDiagnosticsTexts::angleSourceChannelName(16, 0), QString());
}

TEST(LDActuatorChannelModel, ACurrentBeforeItsStatusEndsInOneRowPlacedByTheStatusId)
{
    LDActuatorChannelModel model;
    // As the engine lists them: every current stream before every status.
    for (const ActuatorChannel& row : {actuator(2, false), actuator(3, false), actuator(4, false),
                                       actuator(4, true), actuator(2, true), actuator(3, true)})
        model.insert(model.rowCount(), row);
    ASSERT_EQ(model.rowCount(), 3);
    // Rows end in channel order although the statuses arrived as 4, 2, 3, and each insert asked
    // for the end of the list. Row 0 is channel 2 with status id 27 and current id 13.
    for (int channel = 2; channel <= 4; ++channel) {
        SCOPED_TRACE(channel);
        const ActuatorChannel& row = model.rows()[channel - 2];
        EXPECT_EQ(row.prefix, channel);
        EXPECT_EQ(row.statusId, 25 + channel);
        EXPECT_EQ(row.currentId, 11 + channel);
    }
    // A status without a current stream stays without one.
    model.insert(model.rowCount(), actuator(1, true));
    EXPECT_EQ(model.rows().front().prefix, 1) << "status 26 goes first";
    // NOT_USED marks a stream id that was never given, so a row can exist with only its status.
    EXPECT_EQ(model.data(model.index(0), LDActuatorChannelModel::currentIdRole).toInt(), int(NOT_USED));
}

TEST(LDActuatorChannelModel, CurrentSamplesWidenTheRangeAndPickTheAxisBound)
{
    LDActuatorChannelModel model;
    // Both inserts describe channel 3 and merge into row 0, which then listens to status stream 28
    // and current stream 14.
    model.insert(0, actuator(3, true));
    model.insert(1, actuator(3, false));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    struct Step
    {
        double value;
        double min;
        double max;
        int bound;
    };
    // The range starts at 0, so a first sample of 4 gives 0 to 4. The axis bound follows the
    // largest magnitude seen: 4 fits 10, -12 and -15 fit 15, and 25 gets 20 although it lies
    // beyond it. The final sample of 1 changes neither range nor bound, as neither shrinks again.
    const Step steps[] = {{4, 0, 4, 10}, {-12, -12, 4, 15}, {-15, -15, 4, 15}, {25, -15, 25, 20}, {1, -15, 25, 20}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        model.setCurrent(sample(14, step.value), 1.0);
        const QVariantMap row = model.get(0);
        EXPECT_EQ(row.value("current").toDouble(), step.value);
        EXPECT_EQ(row.value("minCurrent").toDouble(), step.min);
        EXPECT_EQ(row.value("maxCurrent").toDouble(), step.max);
        EXPECT_EQ(row.value("yAxisMax").toInt(), step.bound);
        // Compares the list of changed roles including its order, so views are told about exactly
        // these four roles.
        EXPECT_EQ(changed.last().at(2).value<QVector<int>>(), (QVector<int>{258, 261, 260, 262}));
    }
    struct StatusCase
    {
        double value;
        const char* id;
    };
    // The fraction is cut towards zero: 9.7 becomes 9, a short circuit, and -0.5 becomes 0,
    // disabled. 1e300 does not fit into an int, and converting such a double directly is undefined
    // in C++, so the range has to be checked before the conversion.
    const StatusCase statuses[] = {{9.7, "gui.live_diagnostics.actuatorStatus.shortCircuit"},
                                   {12, "gui.live_diagnostics.actuatorStatus.unknown"},
                                   {-0.5, "gui.live_diagnostics.actuatorStatus.disabled"},
                                   {1e300, "gui.live_diagnostics.actuatorStatus.unknown"}};
    for (const StatusCase& status : statuses) {
        SCOPED_TRACE(status.value);
        model.setStatus(sample(28, status.value));
        EXPECT_EQ(model.get(0).value("status").toString(), QString::fromLatin1(status.id));
        EXPECT_EQ(changed.last().at(2).value<QVector<int>>(), QVector<int>{257});
    }
    // A channel without a row drops its samples.
    const int before = changed.size();
    model.setCurrent(sample(20, 3), 1.0);
    EXPECT_EQ(changed.size(), before);
}

TEST(LDActuatorChannelModel, OneChannelOfTwoNodesIsOneRowThatBothFeed)
{
    LDActuatorChannelModel model;
    model.insert(0, actuator(5, true, "Power module A", 1));
    // The node address differs but the channel is the same, so the two entries still merge.
    // Samples of stream 16 (11 + 5) are then accepted from node 2 and node 1 alike, and both widen
    // the one range to -3 and 7.
    model.insert(1, actuator(5, false, "Power module A", 2));
    ASSERT_EQ(model.rowCount(), 1);
    model.setCurrent(sample(16, 7, 2), 1.0);
    model.setCurrent(sample(16, -3, 1), 1.1);
    EXPECT_EQ(model.get(0).value("maxCurrent").toDouble(), 7);
    EXPECT_EQ(model.get(0).value("minCurrent").toDouble(), -3);
}

TEST(LDActuatorChannelModel, OpeningASectionStreamsOnlyItsRowsAndChartsThoseWithACurrent)
{
    LDActuatorChannelModel model;
    // Channel 2 has no current stream.
    for (const ActuatorChannel& row : {actuator(1, true, "Power module A"), actuator(1, false, "Power module A"),
                                       actuator(2, true, "Power module A"), actuator(3, true, "Seat module B"),
                                       actuator(3, false, "Seat module B")})
        model.insert(model.rowCount(), row);
    ASSERT_EQ(model.rowCount(), 3);
    QSignalSpy entries(&model, &LDActuatorChannelModel::streamEntriesChanged);
    QSignalSpy chart(&model, &LDActuatorChannelModel::newChartValue);

    model.updateStreaming("Power module A");
    ASSERT_EQ(entries.size(), 1);
    // Each row lists its status stream and then its current stream. Channel 2 has no current, so
    // its unused id is listed in that place, as 1024.
    EXPECT_EQ(entriesText(entries.last().at(0).value<Entries>()), "1:26 1:12 1:27 1:1024");
    // The proxy holds the charted rows only: channels 1 and 2 both stream, but channel 2 has no
    // current to draw.
    EXPECT_EQ(model.proxyModel()->rowCount(), 1);
    const QVector<bool> streaming = {model.get(0).value("streaming").toBool(), model.get(1).value("streaming").toBool(),
                                     model.get(2).value("streaming").toBool()};
    EXPECT_EQ(streaming, (QVector<bool>{true, true, false}));
    EXPECT_FALSE(model.get(1).value("streamingGraph").toBool());

    // Opening another section replaces the previous one: the rows of module A stop streaming, and
    // the new list names only the streams of channel 3.
    model.updateStreaming("Seat module B");
    EXPECT_EQ(entriesText(entries.last().at(0).value<Entries>()), "1:28 1:14");
    EXPECT_FALSE(model.get(0).value("streaming").toBool());
    model.setCurrent(sample(12, 2), 0.5);
    model.setCurrent(sample(14, 2), 0.5);
    ASSERT_EQ(chart.size(), 2);
    // The third signal argument is the row within the chart proxy, not within the model. Channel 3
    // is model row 2 but the only charted one, hence 0; a sample of an uncharted row is still
    // announced, with -1.
    EXPECT_EQ(chart.at(0).at(2).toInt(), -1) << "channel 1 is no longer charted";
    EXPECT_EQ(chart.at(1).at(2).toInt(), 0);

    // Closing: no module has an empty name, so nothing streams.
    model.updateStreaming(QString());
    // The empty list is emitted as well, so a listener learns that no stream is wanted any more.
    EXPECT_TRUE(entries.last().at(0).value<Entries>().empty());
    EXPECT_EQ(model.proxyModel()->rowCount(), 0);
}

TEST(LDActuatorChannelModel, OutOfRangeRowsAreIgnoredAndGiveAnEmptyRow)
{
    LDActuatorChannelModel model;
    // An insert position may be at most the row count, so 1 is out of range while the model is
    // empty and 0 is not. For remove() and set() the row must already exist.
    model.insert(1, actuator(1, true));
    model.insert(-1, actuator(1, true));
    EXPECT_EQ(model.rowCount(), 0);
    model.insert(0, actuator(1, true));
    model.remove(1);
    model.remove(-1);
    model.set(3, actuator(2, true));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_FALSE(model.data(model.index(0), 999).isValid());
    EXPECT_FALSE(model.data(model.index(1), LDActuatorChannelModel::statusRole).isValid());
    // A row past the end gives the values of a default row instead of an empty map: no current
    // stream, an axis bound of 10, no chart and no name.
    const QVariantMap past = model.get(1);
    EXPECT_EQ(past.value("currentId").toInt(), int(NOT_USED));
    EXPECT_EQ(past.value("yAxisMax").toInt(), 10);
    EXPECT_FALSE(past.value("streamingGraph").toBool());
    EXPECT_EQ(past.value("channelName").toString(), QString());
    model.remove(0);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(LDControlInputModel, MergesByChannelStreamsBySectionAndShowsStatusTexts)
{
    LDControlInputModel model;
    // The resistances arrive before the statuses and input 2 before input 1. After merging, input
    // 1 is row 0 with ids 92 and 220, input 2 is row 1 with 93 and 221, and input 3 has a status
    // only.
    for (const ControlInput& row : {input(2, false), input(1, false), input(2, true), input(1, true),
                                    input(3, true, "Input module B")})
        model.insert(model.rowCount(), row);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.rows()[0].prefix, 1);
    EXPECT_EQ(model.rows()[0].resistanceId, 220);
    EXPECT_EQ(model.rows()[1].statusId, 93);
    EXPECT_EQ(model.rows()[2].statusId, 94);
    QSignalSpy entries(&model, &LDControlInputModel::streamEntriesChanged);
    model.updateStreaming("Input module A");
    // The address is 2, the node that the input() helper sets, and again the status stream comes
    // before the second stream of the same row.
    EXPECT_EQ(entriesText(entries.last().at(0).value<Entries>()), "2:92 2:220 2:93 2:221");
    EXPECT_FALSE(model.get(2).value("streaming").toBool());

    model.setResistance(sample(221, 4700));
    // 17.9 is cut to 17, the first value after the bands, which reads "invalid". Streams 221 and
    // 93 both belong to input 2, so both samples land in row 1.
    model.setStatus(sample(93, 17.9));
    EXPECT_EQ(model.get(1).value("resistance").toDouble(), 4700);
    EXPECT_EQ(model.get(1).value("status").toString(), "gui.live_diagnostics.control_input.status.invalid");
    EXPECT_EQ(model.get(5).value("resistanceId").toInt(), int(NOT_USED));
}

TEST(LDSimpleMeasurementModel, ChartRowsFollowTheStreamingFlagInStreamIdOrder)
{
    LDSimpleMeasurementModel model;
    // Rows go in as 4, 0, 3, 1 and all but stream 0 are marked as streaming.
    for (int id : {4, 0, 3, 1})
        model.insert(model.rowCount(), measurement(id, id != 0));
    // A known id overwrites its row and the requested position 0 is disregarded: stream 3 stays at
    // row 2 and now no longer streams.
    model.insert(0, measurement(3, false)); // replaces, keeps its place
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.rows()[2].id, 3);
    QSignalSpy chart(&model, &LDSimpleMeasurementModel::newChartValue);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    for (uint16_t id : {0, 1, 3, 4, 7})
        model.setValue(sample(id, id * 1.5), 2.0);
    ASSERT_EQ(chart.size(), 4) << "stream 7 has no row";
    const QVector<int> rows = {chart[0][2].toInt(), chart[1][2].toInt(), chart[2][2].toInt(), chart[3][2].toInt()};
    // Only streams 1 and 4 are left streaming, and the chart orders them by id, so they become
    // chart rows 0 and 1. Streams 0 and 3 have rows but are not charted and report -1.
    EXPECT_EQ(rows, (QVector<int>{-1, 0, -1, 1}));
    EXPECT_EQ(chart[3][1].toDouble(), 6.0);
    EXPECT_EQ(changed.last().at(2).value<QVector<int>>(), QVector<int>{257});
    // Stream 4 is the first row of the model itself, while the sorted model starts with stream 0.
    EXPECT_EQ(model.sortedModel()->data(model.sortedModel()->index(0, 0), LDSimpleMeasurementModel::idRole).toInt(), 0);
    // A default row has id 0, which is also a real stream id here, so the id alone does not tell a
    // caller that the row was out of range.
    EXPECT_EQ(model.get(9).value("id").toInt(), 0);
}

TEST(LDSimpleMeasurementModel, UpdateStreamingHandsOutTheSectionsStreams)
{
    LDSimpleMeasurementModel model;
    // Module B sits between the two rows of module A, so a section's rows need not be adjacent.
    // The rows start with streaming off; updateStreaming() switches it on for the named section
    // and off for the other, which takes the proxy from two rows to one.
    model.insert(0, measurement(132, false, "Sensor module A"));
    model.insert(1, measurement(180, false, "Sensor module B"));
    model.insert(2, measurement(133, false, "Sensor module A"));
    QSignalSpy entries(&model, &LDSimpleMeasurementModel::streamEntriesChanged);
    model.updateStreaming("Sensor module A");
    EXPECT_EQ(entriesText(entries.last().at(0).value<Entries>()), "1:132 1:133");
    EXPECT_EQ(model.proxyModel()->rowCount(), 2);
    model.updateStreaming("Sensor module B");
    EXPECT_EQ(entriesText(entries.last().at(0).value<Entries>()), "1:180");
    EXPECT_EQ(model.proxyModel()->rowCount(), 1);
}
