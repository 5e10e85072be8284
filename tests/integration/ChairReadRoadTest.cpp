// The read road without the engine, in this process: the simulated chair over
// the real link and its worker, the ladder into a system's nodes, the store
// read into a populated set, the set installed and validated, its tree; and
// a V3 write of a changed set back to the chair.
#include "tests/simulator/ChairRig.h"
#include "tests/simulator/WriteTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "comms/generators/ChairProgramReader.h"
#include "comms/generators/WriteParamsGeneratorV3.h"
#include "comms/messages/ParameterStoreMessages.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/system/System.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

using namespace KivoComms;
using KivoChairSim::ChairFault;

namespace {

std::string hexId(uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", id);
    return text;
}

ByteVector bytesOf(const QByteArray& bytes)
{
    return ByteVector(bytes.begin(), bytes.end());
}

// The stored values of a set by full id: the raw word, or the blob's bytes.
std::map<uint32_t, ByteVector> storedValues(const Kivo::ParameterSet& set)
{
    std::map<uint32_t, ByteVector> values;
    for (const auto& parameter : set.parameters()) {
        const Kivo::PId id = parameter->pid();
        if (id.isVirtual())
            continue;
        if (id.isBlob()) {
            values[id.fullId()] = bytesOf(parameter->blobValue());
        } else {
            const uint32_t raw = uint32_t(parameter->wordValue().raw());
            values[id.fullId()] = ByteVector{uint8_t(raw >> 24), uint8_t(raw >> 16), uint8_t(raw >> 8), uint8_t(raw)};
        }
    }
    return values;
}

class ChairReadRoadTest : public ::testing::Test
{
protected:
    void SetUp() override { publishKivoCoreApi(&m_core); }
    void TearDown() override { publishKivoCoreApi(nullptr); }

    // The system and the installed set of a read, null when it failed.
    std::shared_ptr<Kivo::ParameterSet> read(ChairRig& rig, std::shared_ptr<Kivo::System>* system = nullptr)
    {
        ChairProgramReader reader(*rig.connection, [this](const QString& line) { progress << line; });
        const std::shared_ptr<Kivo::System> read = reader.readSystem();
        std::shared_ptr<Kivo::ParameterSet> set = read ? reader.read() : nullptr;
        failure = reader.failure();
        if (set)
            read->setParameterSet(set);
        if (system)
            *system = read;
        return set;
    }

    int writeV3(ChairRig& rig, const std::shared_ptr<Kivo::ParameterSet>& set)
    {
        auto transaction = std::make_shared<KivoTransaction>();
        EXPECT_TRUE(transaction->setGenerator(
            std::make_unique<WriteParamsGeneratorV3>(KivoTest::connectionRecord(true, 3), set, WriteOptions{})));
        EXPECT_TRUE(rig.runToEnd(transaction));
        return transaction->error();
    }

    KivoTest::IdentifierCore m_core{QStringLiteral("Tool A 1.0")};
    QStringList progress;
    QString failure;
};

} // namespace

TEST_F(ChairReadRoadTest, AChairsProgramBecomesAnInstalledSetWithItsTree)
{
    ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairWithProgram(Kivo::Napis::vosk2NapiTable()));
    ASSERT_TRUE(rig.connect());
    std::shared_ptr<Kivo::System> system;
    const auto set = read(rig, &system);
    ASSERT_TRUE(set) << failure.toStdString();
    EXPECT_EQ(system->nodeSnapshot().size(), rig.chair->snapshot().nodes.size());
    const KivoChairSim::ParameterStore store = rig.chair->store();
    // Every scalar as the chair holds it (blob kinds may put their defaults
    // in place of empty bytes, so blobs are compared as read).
    std::size_t scalars = 0;
    for (const auto& parameter : set->parameters()) {
        const Kivo::PId id = parameter->pid();
        if (id.isVirtual() || id.isBlob())
            continue;
        ++scalars;
        EXPECT_EQ(store.scalar(id.fullId()), uint32_t(parameter->wordValue().raw())) << hexId(id.fullId());
    }
    EXPECT_GT(scalars, 50u);
    EXPECT_EQ(set->centralDirectory(), store.directory());
    EXPECT_EQ(system->parameterSet(), set);
    ASSERT_TRUE(system->treeSource() && system->treeSource()->root());
    EXPECT_GT(system->treeSource()->root()->childCount(), 0u);
    EXPECT_EQ(progress.size(), 6) << progress.join('\n').toStdString();
}

TEST_F(ChairReadRoadTest, TheDefaultSampleChairIsReadWhole)
{
    ChairRig rig;
    ASSERT_TRUE(rig.connect());
    std::shared_ptr<Kivo::System> system;
    const auto set = read(rig, &system);
    ASSERT_TRUE(set) << failure.toStdString();
    const KivoChairSim::ParameterStore store = rig.chair->store();
    EXPECT_EQ(set->napiTable(), KivoTest::sampleChairNapiTable());
    EXPECT_EQ(set->centralDirectory(), store.directory());
    // Every value read is the chair's, and every value the chair holds is in
    // the set (the store's own ones aside).
    ChairProgramReader reader(*rig.connection);
    ASSERT_TRUE(reader.readSystem() && reader.read()) << reader.failure().toStdString();
    ASSERT_FALSE(reader.values().scalars.empty());
    for (const auto& value : reader.values().scalars)
        EXPECT_EQ(store.scalar(value.pid.fullId()), uint32_t(value.value)) << hexId(value.pid.fullId());
    for (const auto& value : reader.values().blobs)
        EXPECT_EQ(store.blob(value.pid.fullId()), value.value) << hexId(value.pid.fullId());
    const std::map<uint32_t, ByteVector> values = storedValues(*set);
    const KivoChairSim::StoreProfile& profile = KivoChairSim::ChairProfile::sample().store;
    for (const auto& [id, value] : profile.scalars) {
        if (id == KivoChairSim::StoreProfile::StoreVersionId)
            continue;
        ASSERT_TRUE(values.count(id)) << hexId(id);
        EXPECT_EQ(values.at(id), (ByteVector{uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                                             uint8_t(value)}))
            << hexId(id);
    }
    for (const auto& [id, bytes] : profile.blobs) {
        if (id == KivoChairSim::StoreProfile::NapiTableId)
            continue;
        ASSERT_TRUE(values.count(id)) << hexId(id);
        if (!bytes.empty()) {
            EXPECT_EQ(values.at(id), bytes) << hexId(id);
        }
    }
    EXPECT_EQ(set->systemName(), QStringLiteral("Sample chair"));

    // Installed, it validates and shows the sample's menus.
    EXPECT_EQ(system->parameterSet(), set);
    std::string invalid;
    for (const auto& parameter : set->invalidParameters().inOrder())
        invalid += " " + hexId(parameter->pid().fullId());
    EXPECT_TRUE(invalid.empty()) << invalid;
    QString messages;
    EXPECT_EQ(set->firstWellFormednessIssue(&messages), Kivo::ParameterSet::WellFormed::Ok) << messages.toStdString();
    // The sample's program: four drive functions in two profiles, two
    // seating functions, each with its navigation parameters.
    for (uint8_t prefix = 1; prefix <= 4; ++prefix) {
        EXPECT_TRUE(set->findParameter(Kivo::PId(10, prefix, false))) << int(prefix);
        EXPECT_TRUE(set->findParameter(Kivo::PId(100005, prefix, true))) << int(prefix);
    }
    EXPECT_FALSE(set->findParameter(Kivo::PId(10, 5, false)));
    EXPECT_TRUE(set->findParameter(Kivo::PId(1100, 2, false)));
    EXPECT_TRUE(set->findParameter(Kivo::PId(100004, 2, true)));
    EXPECT_FALSE(set->findParameter(Kivo::PId(100004, 3, true)));
    EXPECT_TRUE(set->findParameter(Kivo::PId(2008, 2, false)));
    EXPECT_TRUE(set->findParameter(Kivo::PId(100003, 2, true)));
    EXPECT_FALSE(set->findParameter(Kivo::PId(100003, 3, true)));
    ASSERT_TRUE(system->treeSource() && system->treeSource()->root());
    EXPECT_GT(system->treeSource()->root()->childCount(), 3u);
    EXPECT_EQ(progress.size(), 6) << progress.join('\n').toStdString();
}

TEST_F(ChairReadRoadTest, AChairThatFailsTheReadEndsItWithOneReason)
{
    ByteVector unknownTable{0x01, 0x01, 0x01, 0xEE, 0x01}; // a NAPI of no market release
    const struct
    {
        const char* what;
        std::optional<ChairFault> fault;
        std::optional<ByteVector> napiTable;
        const char* failure;
    } cases[] = {
        {"the link drops at the store information", ChairFault::dropLink(ReadParamsV2::Type), std::nullopt,
         "the chair did not answer the store information read"},
        {"the link drops at the bulk read", ChairFault::dropLink(ReadParamsV2::Type).nth(2), std::nullopt,
         "the chair stopped answering during the parameter read"},
        {"a NAPI table of no market release", std::nullopt, unknownTable,
         "the chair's NAPI table is of no known market release"},
        {"a NAPI table that does not decode", std::nullopt, ByteVector{0x01, 0x02, 0x05},
         "the chair's NAPI table does not decode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KivoChairSim::ChairProfile profile = KivoTest::chairWithProgram(Kivo::Napis::vosk2NapiTable());
        if (c.napiTable)
            profile.store.blobs[KivoChairSim::StoreProfile::NapiTableId] = *c.napiTable;
        ChairRig rig(ChairRig::Time::Steady, profile);
        ASSERT_TRUE(rig.connect());
        if (c.fault)
            rig.chair->addFault(*c.fault);
        EXPECT_FALSE(read(rig));
        EXPECT_EQ(failure.toStdString(), c.failure);
    }
}

TEST_F(ChairReadRoadTest, AV3WriteChangesOnlyWhatWasChangedAndAReadGivesTheSetBack)
{
    ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairWithProgram(Kivo::Napis::vosk2NapiTable()));
    ASSERT_TRUE(rig.connect());
    const auto set = read(rig);
    ASSERT_TRUE(set) << failure.toStdString();
    const KivoChairSim::ParameterStore before = rig.chair->store();

    // One scalar and one blob change.
    std::shared_ptr<Kivo::Parameter> scalar;
    for (const auto& parameter : set->parameters()) {
        if (scalar || parameter->pid().isVirtual() || parameter->pid().isBlob())
            continue;
        parameter->setToMax();
        if (!parameter->isModified())
            parameter->setToMin();
        if (parameter->isModified())
            scalar = parameter;
    }
    ASSERT_TRUE(scalar);
    const std::shared_ptr<Kivo::Parameter> name = set->findParameter(Kivo::PId(0x80002B, 1, false));
    ASSERT_TRUE(name);
    name->setBlobValue(QByteArray("Seat of the test"));
    ASSERT_TRUE(name->isModified());

    EXPECT_EQ(writeV3(rig, set), KivoTransaction::NoError);
    const KivoChairSim::ParameterStore after = rig.chair->store();
    // The writer's own stamps aside, only the two values changed.
    const std::vector<uint32_t> stamps{0x01800002, 0x01800003, 0x01800005, 0x01800006};
    for (const auto& parameter : set->parameters()) {
        const Kivo::PId id = parameter->pid();
        if (id.isVirtual() || std::find(stamps.begin(), stamps.end(), id.fullId()) != stamps.end())
            continue;
        const bool changed = parameter == scalar || parameter == name;
        if (id.isBlob())
            EXPECT_EQ(after.blob(id.fullId()) != before.blob(id.fullId()), changed) << hexId(id.fullId());
        else
            EXPECT_EQ(after.scalar(id.fullId()) != before.scalar(id.fullId()), changed) << hexId(id.fullId());
    }
    // No object came or went; new blobs are the writer's stamps only.
    EXPECT_EQ(after.directory().idObjects, before.directory().idObjects);
    EXPECT_EQ(after.directory().valueObjects, before.directory().valueObjects);
    for (uint32_t id : after.directory().blobs)
        if (!before.blob(id)) {
            EXPECT_NE(std::find(stamps.begin(), stamps.end(), id), stamps.end()) << hexId(id);
        }

    const auto again = read(rig);
    ASSERT_TRUE(again) << failure.toStdString();
    std::map<uint32_t, ByteVector> written = storedValues(*set);
    std::map<uint32_t, ByteVector> reread = storedValues(*again);
    for (uint32_t stamp : stamps) {
        written.erase(stamp);
        reread.erase(stamp);
    }
    EXPECT_EQ(reread, written);
}
