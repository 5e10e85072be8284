// Controllers of the register family against the simulated register chair:
// the set-up without the ladder, the program read in one register read and
// the write of the changed values in one register write.
#include "tests/engine/EngineRig.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/ParameterStoreChairSide.h"

#include <gtest/gtest.h>

#include <set>

using KivoChairSim::ChairFault;
using KivoChairSim::ChairProfile;
using KivoChairSim::RegisterBank;
using KivoChairSim::SimulatedChair;

namespace {

constexpr uint8_t ReadRegisters = KivoComms::QvkReadRegistersRequest::Type;
constexpr uint8_t WriteRegisters = KivoComms::QvkWriteRegistersRequest::Type;
constexpr uint32_t Speed = 0x013FF101;
constexpr uint32_t Acceleration = 0x013FF102;
constexpr uint32_t Commit = 0x013FF11E;
constexpr uint32_t SystemName = 0x013FF080;

using Outcome = EngineRig::TaskOutcome;

// The engine connected to a simulated chair (the register chair unless told),
// the fault, if any, set on the chair once connected.
class RegisterSession
{
public:
    explicit RegisterSession(ChairProfile profile = ChairProfile::registerSample(),
                             const std::optional<ChairFault>& fault = std::nullopt)
        : chair(std::make_shared<SimulatedChair>(std::move(profile)))
        , rig(false)
    {
        connected = rig.startWith(chair);
        if (fault)
            chair->addFault(*fault);
    }

    Outcome run(const std::function<void(KivoEngine*)>& steps) { return rig.runSteps(steps); }

    std::vector<SimulatedChair::Request> requestsOf(uint8_t type, size_t from = 0) const
    {
        return ::requestsOf(*chair, type, from);
    }

    std::shared_ptr<SimulatedChair> chair;
    EngineRig rig;
    bool connected = false;
};

std::vector<uint32_t> idsOf(const SimulatedChair::Request& request)
{
    KivoComms::QvkReadRegistersRequest decoded;
    EXPECT_TRUE(decodeRequest(request.payload, decoded));
    return decoded.ids;
}

ChairProfile registerChair(const std::function<void(KivoChairSim::RegisterBankProfile&)>& edit)
{
    ChairProfile profile = ChairProfile::registerSample();
    edit(*profile.registers);
    return profile;
}

} // namespace

TEST(EngineRegisterFamily, SetUpClimbsNoLadderAndReadsOnlyAnUnpoweredChairsTable)
{
    const struct
    {
        const char* name;
        ChairProfile profile;
        std::optional<ChairFault> fault;
        bool result;
        size_t tableReads;
        bool certificate;
    } cases[] = {
        {"register chair", ChairProfile::registerSample(), std::nullopt, true, 1, true},
        {"powered chair of our own", ChairProfile::sample(), std::nullopt, false, 0, false},
        {"table refused", ChairProfile::registerSample(), ChairFault::generalStatus(ReadRegisters, 1), false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterSession session(c.profile, c.fault);
        ASSERT_TRUE(session.connected);
        const size_t before = session.chair->requests().size();
        bool result = !c.result;
        const Outcome outcome = session.run([&](KivoEngine* e) { result = e->init_zephraSystem(); });
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(outcome.failed);
        const auto requests = session.chair->requests();
        const std::set<uint8_t> allowed = {KivoComms::ToolVersion::Type, KivoComms::Heartbeat::Type, ReadRegisters,
                                           KivoComms::ReadAccessCertificate::Type};
        for (size_t i = before; i < requests.size(); ++i)
            EXPECT_TRUE(allowed.count(requests[i].type)) << "request type " << int(requests[i].type);
        const auto tableReads = session.requestsOf(ReadRegisters, before);
        ASSERT_EQ(tableReads.size(), c.tableReads);
        if (!tableReads.empty()) {
            EXPECT_EQ(idsOf(tableReads[0]), std::vector<uint32_t>{RegisterBank::ParameterTableId});
        }
        EXPECT_EQ(session.requestsOf(KivoComms::ReadAccessCertificate::Type, before).size(), c.certificate ? 1u : 0u);
    }
}

TEST(EngineRegisterFamily, TheProgramIsReadFromTheRegistersTheTableNames)
{
    RegisterSession session;
    ASSERT_TRUE(session.connected);
    std::shared_ptr<Kivo::ParameterSet> set;
    bool populated = false;
    const Outcome outcome = session.run([&](KivoEngine* e) { set = e->readZephraProgram(populated); });
    ASSERT_FALSE(outcome.failed) << outcome.code;
    ASSERT_TRUE(set);
    EXPECT_TRUE(populated);
    const auto reads = session.requestsOf(ReadRegisters);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(idsOf(reads[1]), (std::vector<uint32_t>{SystemName, RegisterBank::NapiTableId, Speed, Acceleration, Commit}));
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
    table.vectors = {{{KivoComms::Blobs::NapiName(41), 1}}};
    EXPECT_EQ(set->napiTable(), table);
    const auto speed = set->findParameter(Kivo::PId::fromFullId(Speed, false));
    ASSERT_TRUE(speed);
    EXPECT_DOUBLE_EQ(speed->wordValue().toDouble(), 60.0);
    EXPECT_FALSE(speed->isDirty());
    ASSERT_TRUE(set->findParameter(Kivo::PId::fromFullId(SystemName, false)));
    EXPECT_EQ(set->findParameter(Kivo::PId::fromFullId(SystemName, false))->blobValue(), QByteArray("Register chair"));
    EXPECT_TRUE(set->findParameter(Kivo::PId::fromFullId(Commit, false)));
}

TEST(EngineRegisterFamily, ReadFailuresAndOddTables)
{
    KivoChairSim::ChairProfile oldKey = ChairProfile::registerSample();
    oldKey.interface.programming = 2;
    const struct
    {
        const char* name;
        ChairProfile profile;
        std::optional<ChairFault> fault;
        bool set;
        int code;
        std::vector<uint32_t> programIds; // of the second register read; none when not sent
    } cases[] = {
        // 10 bytes: two ids and two bytes that are no id.
        {"odd table",
         registerChair([](KivoChairSim::RegisterBankProfile& r) {
             r.scalars = {{Commit, 0}};
             r.blobs.erase(SystemName);
             r.tableTail = {0xAA, 0xBB};
         }),
         std::nullopt, true, 0, {RegisterBank::NapiTableId, Commit}},
        // The tail names a register the controller lacks: every value came, one failed.
        {"a failed register",
         registerChair([](KivoChairSim::RegisterBankProfile& r) { r.tableTail = {0xFF, 0xF1, 0x3F, 0x01}; }),
         std::nullopt, false, EngineError::ReadFailedEmptyStore,
         {SystemName, RegisterBank::NapiTableId, Speed, Acceleration, Commit, 0x013FF1FF}},
        {"no NAPI register",
         registerChair([](KivoChairSim::RegisterBankProfile& r) { r.blobs.erase(RegisterBank::NapiTableId); }),
         std::nullopt, false, EngineError::ReadFailedParameterError, {SystemName, Speed, Acceleration, Commit}},
        {"empty table", registerChair([](KivoChairSim::RegisterBankProfile& r) { r = {}; }), std::nullopt, false, 0, {}},
        {"table refused", ChairProfile::registerSample(), ChairFault::generalStatus(ReadRegisters, 1), false, 0, {}},
        {"program refused", ChairProfile::registerSample(), ChairFault::generalStatus(ReadRegisters, 1).nth(2), false,
         EngineError::ReadFailedEmptyStore, {SystemName, RegisterBank::NapiTableId, Speed, Acceleration, Commit}},
        {"old key", oldKey, std::nullopt, false, EngineError::ReadFailedKSKTooOld, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterSession session(c.profile, c.fault);
        ASSERT_TRUE(session.connected);
        std::shared_ptr<Kivo::ParameterSet> set;
        bool populated = true;
        const Outcome outcome = session.run([&](KivoEngine* e) {
            e->init_minimum();
            set = e->readZephraProgram(populated);
        });
        EXPECT_EQ(bool(set), c.set);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.failed, c.code != 0);
        if (!c.set) {
            EXPECT_FALSE(populated);
        }
        const auto reads = session.requestsOf(ReadRegisters);
        if (c.programIds.empty()) {
            EXPECT_LE(reads.size(), 1u);
        } else {
            ASSERT_EQ(reads.size(), 2u);
            EXPECT_EQ(idsOf(reads[1]), c.programIds);
        }
    }
}

TEST(EngineRegisterFamily, TheWriteSendsTheChangedValuesClosedByTheCommitRegister)
{
    const struct
    {
        const char* name;
        std::function<void(Kivo::ParameterSet&)> edit;
        size_t blobs;
        size_t scalars;
    } cases[] = {
        {"nothing changed", {}, 0, 0},
        {"a setting and the name",
         [](Kivo::ParameterSet& set) {
             set.findParameter(Kivo::PId::fromFullId(Speed, false))
                 ->setWordValue(Kivo::ScalarValue::fromRaw(75 << 16));
             set.findParameter(Kivo::PId::fromFullId(SystemName, false))->setBlobValue("Hall chair");
         },
         1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterSession session;
        ASSERT_TRUE(session.connected);
        bool written = false;
        const Outcome outcome = session.run([&](KivoEngine* e) {
            e->init_minimum();
            bool populated = false;
            const auto set = e->readZephraProgram(populated);
            ASSERT_TRUE(set);
            if (c.edit)
                c.edit(*set);
            written = e->writeZephraProgram(set, KivoComms::WriteOptions());
        });
        EXPECT_TRUE(written);
        EXPECT_FALSE(outcome.failed) << outcome.code;
        const auto writes = session.requestsOf(WriteRegisters);
        ASSERT_EQ(writes.size(), 1u);
        KivoComms::QvkWriteRegistersRequest request;
        ASSERT_TRUE(decodeRequest(writes[0].payload, request));
        EXPECT_EQ(request.blobs.size(), c.blobs);
        EXPECT_EQ(request.scalars.size(), c.scalars);
        EXPECT_EQ(request.finalId, Commit);
        const auto registers = session.chair->registers();
        ASSERT_TRUE(registers);
        EXPECT_EQ(registers->lastFinalId(), Commit);
        if (c.scalars) {
            EXPECT_EQ(registers->scalar(Speed), uint32_t(75 << 16));
        }
        if (c.blobs) {
            EXPECT_EQ(registers->blob(SystemName), KivoComms::ByteVector({'H', 'a', 'l', 'l', ' ', 'c', 'h', 'a', 'i', 'r'}));
        }
    }
}

TEST(EngineRegisterFamily, AWriteThatCannotBeClosedOrIsNotConfirmedFails)
{
    const struct
    {
        const char* name;
        bool withoutSession;
        bool withoutSet;
        bool withoutCommit;
        std::optional<ChairFault> fault;
        int code;
        size_t writes;
    } cases[] = {
        {"no session", true, false, false, std::nullopt, EngineError::None, 0},
        {"no set", false, true, false, std::nullopt, EngineError::GenericCommsError, 0},
        {"no commit register", false, false, true, std::nullopt, EngineError::GenericCommsError, 0},
        {"general status instead", false, false, false, ChairFault::generalStatus(WriteRegisters, 1),
         EngineError::GenericCommsError, 1},
        {"status code not 0", false, false, false, ChairFault::replyInstead(WriteRegisters, 0x63, {0x01, 0x05}),
         EngineError::GenericCommsError, 1},
        {"processed count wrong", false, false, false, ChairFault::replyInstead(WriteRegisters, 0x63, {0x02, 0x00}),
         EngineError::GenericCommsError, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterSession session(ChairProfile::registerSample(), c.fault);
        ASSERT_TRUE(session.connected);
        bool written = true;
        const Outcome outcome = session.run([&](KivoEngine* e) {
            if (!c.withoutSession)
                e->init_minimum();
            bool populated = false;
            auto set = e->readZephraProgram(populated);
            ASSERT_TRUE(set);
            if (c.withoutCommit)
                set->removeAndForget(set->findParameter(Kivo::PId::fromFullId(Commit, false)));
            if (c.withoutSet)
                set.reset();
            written = e->writeZephraProgram(set, KivoComms::WriteOptions());
        });
        EXPECT_FALSE(written);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(session.requestsOf(WriteRegisters).size(), c.writes);
    }
}
