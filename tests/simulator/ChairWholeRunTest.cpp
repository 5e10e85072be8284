// Whole runs against the simulated sample chair over the real link, request
// by request as the engine makes them: the initialisation ladder, a read, a
// version-3 write with the reboot and re-read, and a firmware upgrade in
// firmware-upgrade mode with both generators.
#include "ChairRig.h"

#include "comms/generators/CompressedFUGGenerator.h"
#include "comms/generators/FUGGenerator.h"
#include "comms/messages/Messages.h"

#include "KivoCommon/AesChain.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace KivoComms;
using namespace KivoComms::VersionInformation;
using KivoChairSim::ParameterStore;

namespace {

constexpr uint32_t NapiTable = 0x01800006;
constexpr uint32_t StoreVersion = 0x01000320;
constexpr uint32_t Directory = 0x0180002F;

class ChairWholeRun : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(rig.connect()); }

    template <typename Kind, typename... Args>
    std::unique_ptr<typename Kind::Reply> ask(Args&&... args)
    {
        auto reply = rig.connection->sync_transaction<Kind>(std::forward<Args>(args)...);
        EXPECT_TRUE(isReplyOk(reply)) << messageKindName(Kind::Type);
        return reply;
    }

    // The chair reboots after a mode switch: hang up, let it come back, call again.
    void rebootInto(RequestModeSwitch::SwitchMode mode)
    {
        const auto switched = ask<RequestModeSwitch>(mode);
        ASSERT_TRUE(switched);
        EXPECT_EQ(switched->statusCode, 0);
        rig.connection->disconnect();
        rig.advance(std::chrono::milliseconds(600));
        ASSERT_TRUE(rig.connect());
    }

    // The ladder's handshake, heartbeat, nodes and version information.
    std::vector<uint8_t> ladder()
    {
        const auto version = ask<ToolVersion>();
        EXPECT_TRUE(version && version->powered);
        EXPECT_TRUE(ask<Heartbeat>());
        const auto nodes = ask<RequestNodeId>();
        std::vector<uint8_t> ids;
        if (!nodes)
            return ids;
        for (const NodeIdEntry& entry : nodes->entries) {
            ids.push_back(entry.nodeId);
            for (Type type : {NodeVersionInfo, AssetVersionInfo, SystemFeatures, HardwareParameters, NapiInfo,
                              AngleSensorInfo, LiveDiagnosticsInfo})
                ask<RequestVersionInfo>(entry.nodeId, type);
        }
        return ids;
    }

    ChairRig rig;
};

} // namespace

TEST_F(ChairWholeRun, InitialisationLadderThenAReadOfTheProgram)
{
    const std::vector<uint8_t> nodes = ladder();
    EXPECT_EQ(nodes, (std::vector<uint8_t>{16, 1, 2, 3}));
    // The power module's angle sensors answered busy once; asked again, they come.
    const auto sensors = ask<RequestVersionInfo>(uint8_t(1), AngleSensorInfo);
    ASSERT_TRUE(sensors && sensors->angleSensors);
    EXPECT_EQ(sensors->angleSensors->sensors.size(), 1u);

    // A chair clock more than 3 s off is written with the computer's time.
    rig.chair->setClockOffsetMs(-5000);
    const auto time = ask<ReadTime>();
    ASSERT_TRUE(time);
    EXPECT_GT(std::abs(QDateTime::currentDateTimeUtc().msecsTo(time->time.toDateTime())), 3000);
    EXPECT_EQ(ask<WriteTime>(TimeStamp::fromDateTime(QDateTime::currentDateTimeUtc()))->statusCode, 0);
    EXPECT_LT(std::abs(rig.chair->clockOffsetMs()), 1500);

    const auto certificate = ask<ReadAccessCertificate>();
    ASSERT_TRUE(certificate);
    const std::optional<Certificate> opened = openAccessCertificate(*certificate);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->userAccessLevel(), Enums::AccessLevel_Dealer);

    const auto probe = ask<WriteParams>(uint16_t(1), uint16_t(0), uint8_t(WriteFirstPacket | WriteLastPacket),
                                        std::vector<ScalarParameter>{{0x017FFFFF, 0}});
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->statusCode, 0x34);

    // The read: the store's own parameters, then every NAPI group and blob.
    const auto head = ask<ReadParamsV2>(std::vector<uint32_t>{NapiTable, StoreVersion, Directory});
    ASSERT_TRUE(head);
    const auto directoryBlob = std::find_if(head->blobs.begin(), head->blobs.end(),
                                            [](const BlobParameter& b) { return b.id == Directory; });
    ASSERT_NE(directoryBlob, head->blobs.end());
    bool ok = false;
    const Blobs::CentralDirectory directory = Blobs::CentralDirectory::decode(directoryBlob->data, &ok);
    ASSERT_TRUE(ok);
    ReadParamsV2 all;
    for (const Blobs::IdObject& object : directory.idObjects)
        for (const Blobs::ValueObject& value : directory.valueObjects)
            if (value.napiName == int32_t(object.napi.name))
                all.napiGroups.push_back({value.function, static_cast<uint8_t>(object.napi.name)});
    for (uint32_t blob : directory.blobs)
        if ((blob & 0xFFFFFF) != 0x80002F)
            all.ids.push_back(blob);
    const auto program = ask<ReadParamsV2>(all);
    ASSERT_TRUE(program);
    EXPECT_GT(program->scalars.size(), 90u);
    EXPECT_EQ(program->blobs.size(), all.ids.size());

    EXPECT_EQ(ask<ESUploadRequest>()->errors.size(), 1u);
    EXPECT_EQ(ask<ELUploadRequest>(ErrorLog)->events.size(), 1u);
    EXPECT_EQ(ask<StatsRecorderRequestValues>(std::vector<uint16_t>{1, 2, 3, 4, 5})->values.size(), 5u);
    EXPECT_EQ(ask<RequestValidChairConfigs>()->validSlots, 0x03);
    EXPECT_EQ(ask<RequestChairConfigName>(1)->name, "Indoor");
    EXPECT_TRUE(rig.chair->refusals().empty()) << rig.chair->refusals().front();
}

TEST_F(ChairWholeRun, VersionThreeWriteSurvivesTheRebootAndTheReRead)
{
    ladder();
    const auto version = ask<ReadParams>(uint8_t(0), std::vector<uint32_t>{StoreVersion});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->entries.at(0).value, 0x00030000u); // a version-3 store
    const auto directoryRead = ask<ReadParams>(uint8_t(1), std::vector<uint32_t>{Directory});
    ASSERT_TRUE(directoryRead && directoryRead->blobReply);

    // The plan: NAPI 19 goes, a NAPI 20 object comes, NAPI 1 gets new values.
    auto remove = [&](uint32_t id) {
        auto request = std::make_unique<RemoveParamObject>();
        request->id = id;
        auto transaction = std::make_shared<KivoTransaction>(std::move(request));
        EXPECT_TRUE(rig.runToEnd(transaction));
        return transaction->takeReply<ProgrammingStatus>(0)->programmingStatus;
    };
    // NAPI 19 has a chair-wide and a per-function object.
    EXPECT_EQ(remove(0x01011302), 0);
    EXPECT_EQ(remove(0x01011302), 0x34);
    EXPECT_EQ(remove(0x01021302), 0);
    auto add = std::make_unique<AddV3ParamIDs>();
    add->objectId = 20;
    add->prefix = 1;
    add->kind = 0;
    add->ids = {3000, 3001};
    auto adding = std::make_shared<KivoTransaction>(std::move(add));
    ASSERT_TRUE(rig.runToEnd(adding));
    EXPECT_EQ(adding->takeReply<ProgrammingStatus>(0)->programmingStatus, 0);

    WriteParamsV2 scalars(5, DataFlowControl(1), 0, WriteFirstPacket | WriteNapiFields,
                          {{0x0100000A, 0x00100000}, {0x01000BB8, 7}}, 0, GyroStateNotSet);
    scalars.napiName = 1;
    scalars.paramType = 1;
    // 3000 and 3001 belong to NAPI 20, not NAPI 1.
    EXPECT_EQ(ask<WriteParamsV2>(scalars)->statusCode, ParameterStore::MissingObject);
    scalars.params.pop_back();
    scalars.numParams = 1;
    EXPECT_EQ(ask<WriteParamsV2>(scalars)->statusCode, 0);
    WriteParamsV2 napi20(0, DataFlowControl(1), 0, WriteNapiFields, {{0x01000BB8, 7}, {0x01000BB9, 8}}, 0,
                         GyroStateNotSet);
    napi20.napiName = 20;
    EXPECT_EQ(ask<WriteParamsV2>(napi20)->statusCode, 0);
    EXPECT_EQ(ask<WriteParamsV2>(DataFlowControl(1), uint8_t(0), uint8_t(WriteBlob), NapiTable,
                                 ByteVector{0x01, 0x01, 0x01, 0x14, 0x01})
                  ->statusCode,
              0);
    const ByteVector stamp = TimeStamp::now().encode();
    EXPECT_EQ(ask<WriteParamsV2>(DataFlowControl(1), uint8_t(0), uint8_t(WriteBlob | WriteLastPacket), 0x01800003u,
                                 stamp)
                  ->statusCode,
              0);

    rebootInto(RequestModeSwitch::NormalMode);
    ladder();
    const auto reread = ask<ReadParamsV2>(std::vector<uint32_t>{NapiTable, 0x0100000A, 0x01000BB8, 0x01800003});
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->scalars.size(), 2u);
    EXPECT_EQ(reread->scalars[0].value, 0x00100000u);
    EXPECT_EQ(reread->scalars[1].value, 7u);
    ASSERT_EQ(reread->blobs.size(), 2u);
    EXPECT_EQ(reread->blobs[1].data, stamp);
    const Blobs::CentralDirectory directory = rig.chair->store().directory();
    EXPECT_TRUE(std::none_of(directory.idObjects.begin(), directory.idObjects.end(),
                             [](const Blobs::IdObject& o) { return o.napi.name == Blobs::NapiName(19); }));
    EXPECT_TRUE(std::count(directory.valueObjects.begin(), directory.valueObjects.end(), Blobs::ValueObject{20, 0}));
}

TEST_F(ChairWholeRun, FirmwareUpgradeInFirmwareUpgradeModeThenBackToNormal)
{
    ladder();
    rebootInto(RequestModeSwitch::FirmwareUpgradeMode);
    const auto version = ask<ToolVersion>();
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->firmwareUpgradeMode);
    EXPECT_TRUE(ask<Heartbeat>()->firmwareUpgrade);
    const auto parameters = ask<RequestVersionInfo>(uint8_t(1), HardwareParameters);
    ASSERT_TRUE(parameters && parameters->hardwareParameters);
    int32_t blockSize = 0;
    for (const HardwareParameter& parameter : parameters->hardwareParameters->parameters)
        if (parameter.id == 116)
            blockSize = parameter.value;
    ASSERT_EQ(blockSize, 4096);

    ByteVector plainImage(3000);
    for (std::size_t i = 0; i < plainImage.size(); ++i)
        plainImage[i] = static_cast<uint8_t>(i * 31);
    ByteVector compressedImage(9000);
    for (std::size_t i = 0; i < compressedImage.size(); ++i)
        compressedImage[i] = static_cast<uint8_t>((i / 100) + (i % 7));
    auto plain = std::make_shared<KivoTransaction>();
    ASSERT_TRUE(plain->setGenerator(std::make_unique<FUGGenerator>(plainImage, 2, 0x8000, 2)));
    ASSERT_TRUE(rig.runToEnd(plain));
    EXPECT_EQ(plain->error(), KivoTransaction::NoError);
    auto compressed = std::make_shared<KivoTransaction>();
    ASSERT_TRUE(compressed->setGenerator(
        std::make_unique<CompressedFUGGenerator>(compressedImage, 1, 0x10000, 10, uint32_t(blockSize))));
    ASSERT_TRUE(rig.runToEnd(compressed));
    EXPECT_EQ(compressed->error(), KivoTransaction::NoError);

    rebootInto(RequestModeSwitch::NormalMode);
    EXPECT_FALSE(ask<ToolVersion>()->firmwareUpgradeMode);
    const auto images = rig.chair->firmwareImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].bytes, plainImage);
    EXPECT_EQ(images[1].bytes, compressedImage);
    const auto node = ask<RequestVersionInfo>(uint8_t(1), NodeVersionInfo);
    ASSERT_TRUE(node && node->nodeVersion);
    EXPECT_EQ(node->nodeVersion->applications.at(1).softwareBuild, 302);
}
