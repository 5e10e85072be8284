// Which live-diagnostics streams the modules can deliver to a screen.
#include "tests/common/system/SystemTestSupport.h"
#include "tests/common/kivoparams/HooksTestSupport.h"

#include "engine/diagnostics/LDStreamSelection.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/system/Node.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Entries = std::vector<std::pair<int, int>>;

// Builds a module offering the given stream ids. With no sensorPorts the sensor list is never set,
// so the node carries no sensor information at all, which is a different state from a list with
// other ports in it.
std::shared_ptr<Kivo::Node> module(uint8_t id, std::vector<uint16_t> streams, std::vector<uint8_t> sensorPorts = {})
{
    auto node = KivoTest::node(id, 1000u + id);
    // The count travels beside the list as one byte, so a test may pass at most 255 ids; 256 would
    // be stored as a count of 0.
    node->setLiveDiagnosticsInfo(
        std::make_shared<const Kivo::LiveDiagnosticsInfo>(Kivo::LiveDiagnosticsInfo{uint8_t(streams.size()), streams}));
    if (!sensorPorts.empty()) {
        auto sensors = std::make_shared<Kivo::AngleSensors>();
        for (uint8_t port : sensorPorts) {
            Kivo::AngleSensor sensor;
            sensor.portPrefix = port;
            sensors->sensors.push_back(sensor);
        }
        node->setAngleSensors(sensors);
    }
    return node;
}

// Keeps order and repeats as they come, so comparing the result also checks the sorting and the
// removal of duplicates.
Entries pairs(const LDStreamSelection::Entries& entries)
{
    Entries out;
    for (const auto& e : entries)
        out.emplace_back(e.address, e.streamId);
    return out;
}

std::map<LD_Dictionary, StreamInfo> screen(CommonDefs::LDScreens which, std::vector<std::pair<uint16_t, StreamInfo>> streams)
{
    std::map<LD_Dictionary, StreamInfo> wanted;
    for (auto& [id, info] : streams) {
        // Overwrites whatever screen ldStreamInfo gave the stream, so that each test alone decides
        // which screen it asks for. The vector is a by-value parameter, so the caller's data stays
        // as it was.
        info.screen = which;
        wanted.emplace(LD_Dictionary(id), info);
    }
    return wanted;
}

constexpr StreamInfo sensorStream(uint8_t channel)
{
    return {CommonDefs::LD_ANGLE, CommonDefs::LD_Drive, LDStreamSelection::SensorKind, channel};
}

} // namespace

TEST(LDStreamSelection, EachModuleOfferingAStreamGetsAnEntryInNodeOrder)
{
    const auto angleSources = screen(CommonDefs::LD_AngleSource, {{210, ldStreamInfo(LD_Dictionary(210))}});
    // Listed out of node order, one module offering the stream twice.
    const LDStreamSelection::Nodes nodes = {module(7, {210, 5}), module(3, {210, 210}), module(4, {})};
    // The modules come as 7, 3, 4 and leave as 3, 7. Module 3's repeated 210 gives one entry,
    // module 7's stream 5 is not wanted by the screen, and module 4 offers nothing.
    EXPECT_EQ(pairs(LDStreamSelection::available(angleSources, nodes, nullptr)), (Entries{{3, 210}, {7, 210}}));
    EXPECT_TRUE(LDStreamSelection::available({}, nodes, nullptr).empty());
}

TEST(LDStreamSelection, AngleSensorStreamsNeedASensorOnTheirPort)
{
    const auto sensors = screen(CommonDefs::LD_AngleSensor, {{182, sensorStream(3)}, {132, ldStreamInfo(LD_Dictionary(132))}});
    // Stream 182 asks for port 3: module 1 has it, module 2 has only ports 1 and 2, and module 5
    // has no sensor information, so just module 1 keeps 182. Within module 1 the result puts 132
    // before 182, although the module lists them the other way round.
    const LDStreamSelection::Nodes nodes
        = {module(1, {182, 132}, {3}), module(2, {182}, {1, 2}), module(5, {182, 132})};
    // The kind-9 stream 132 follows no sensor.
    EXPECT_EQ(pairs(LDStreamSelection::available(sensors, nodes, nullptr)), (Entries{{1, 132}, {1, 182}, {5, 132}}));
}

TEST(LDStreamSelection, LinearSensorStreamsFollowTheChannelsSensorType)
{
    const auto set = KivoTest::HooksTestSet::make();
    const uint8_t channel = 2;
    // Only channel 2 gets a test channel here. Stream 254 names channel 99 and stays in every
    // expected result, so the sensor type written below decides about stream 253 alone.
    const KivoTest::TestChannel input(*set, channel);
    const auto& type = input.type;
    const auto linear = screen(CommonDefs::LD_LinearSensor, {{253, sensorStream(channel)}, {254, sensorStream(99)}});
    const LDStreamSelection::Nodes nodes = {module(1, {253, 254})};
    const struct
    {
        int32_t written;
        Entries expected;
    } cases[] = {
        {5, {{1, 254}}},
        {11, {{1, 253}, {1, 254}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // A refused write would leave the previous type in place and the row would test the wrong
        // value, hence the assertion. Raw 5 removes stream 253, raw 11 keeps it.
        ASSERT_TRUE(type->setReadWordValue(Kivo::ScalarValue::fromRaw(c.written)));
        EXPECT_EQ(pairs(LDStreamSelection::available(linear, nodes, set.get())), c.expected);
    }
    // Without a program nothing is known against the stream.
    EXPECT_EQ(pairs(LDStreamSelection::available(linear, nodes, nullptr)), (Entries{{1, 253}, {1, 254}}));
}

TEST(LDStreamSelection, StreamingModulesAndChairAngles)
{
    EXPECT_FALSE(LDStreamSelection::anyNodeStreams({module(1, {}), module(2, {})}));
    EXPECT_TRUE(LDStreamSelection::anyNodeStreams({module(1, {}), module(2, {3})}));
    // Module order, then the module's own; no sorting.
    const LDStreamSelection::Nodes nodes = {module(9, {296, 5, 204}), module(2, {219, 220, 252})};
    // Module 9 stays ahead of module 2 and 296 ahead of 204, unlike the sorted result of
    // available. Streams 5 and 220 drop out because they are not among the chair's angle streams.
    EXPECT_EQ(pairs(LDStreamSelection::chairAngleStreams(nodes)), (Entries{{9, 296}, {9, 204}, {2, 219}, {2, 252}}));
}

TEST(LDStreamSelection, ScreenNames)
{
    // The values 6 and -1 lie just outside the named range 0 to 5 and must give an empty name.
    const std::pair<int, const char*> names[] = {{0, "Drive"},         {1, "Actuator Channels"}, {2, "Angles Sensors"},
                                                 {3, "Angle Sources"}, {4, "Control Inputs"},    {5, "Linear Sensors"},
                                                 {6, ""},              {-1, ""}};
    for (const auto& [screen, name] : names)
        EXPECT_EQ(LDStreamSelection::screenName(screen), QString::fromLatin1(name)) << screen;
}
