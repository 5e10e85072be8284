// The read of a chair whose store is at the chair's limits (the store the
// read benchmark measures): the whole program arrives, populates, validates
// and is well formed, and the store size counts it exactly at the limits, so
// the benchmark's store cannot drift below them or past them unnoticed.
#include "tests/engine/EngineRig.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/fixtures/chair/StoreAtTheLimit.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/validation/RuleId.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/ParameterStoreMessages.h"
#include "simulator/ChairFault.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <string>

using KivoChairSim::ChairProfile;
using KivoChairSim::SimulatedChair;

namespace {

constexpr int Dealer = 16;
constexpr uint32_t GrownBlob = 0x01800002;

ChairProfile chairAtTheLimit()
{
    ChairProfile profile = ChairProfile::sample();
    profile.store = KivoTest::storeAtTheLimit(profile.store);
    return profile;
}

int sizeCount(const QJsonObject& size, const char* key)
{
    return size.value(QLatin1String(key)).toInt(-1);
}

QJsonObject storeSize(const Kivo::ParameterSet& set)
{
    return KivoQDX::instance().storeSize(set.napiTable().encode(), set.parameters());
}

// The sample chair grown to the limits and connected; read() reads it into
// the remote document.
class ReadAtTheLimit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.plugInChair(chair);
        rig.start();
        rig.answerDialogs({});
        ASSERT_TRUE(rig.connectChair());
    }

    // The read's result; code takes the task error code.
    bool read(int& code)
    {
        bool ok = false;
        rig.runTask([&](KivoEngine* e) {
            ok = e->read(e->remoteSystem()->handle());
            code = e->taskErrorCode();
        });
        return ok;
    }

    // The program read whole, or null with the failure recorded.
    std::shared_ptr<Kivo::ParameterSet> readProgram()
    {
        int code = 0;
        if (!read(code)) {
            ADD_FAILURE() << "the read failed with code " << code;
            return nullptr;
        }
        const auto remote = rig.engine().remoteSystem();
        return remote ? remote->parameterSet() : nullptr;
    }

    KivoTest::AccessLevelScope level{Dealer};
    EngineRig rig{false};
    std::shared_ptr<SimulatedChair> chair = std::make_shared<SimulatedChair>(chairAtTheLimit());
};

} // namespace

TEST_F(ReadAtTheLimit, TheWholeStoreArrivesAndFillsTheLimitsExactly)
{
    const std::shared_ptr<Kivo::ParameterSet> set = readProgram();
    ASSERT_TRUE(set);
    // Every value the chair holds is in the set as the chair holds it.
    int compared = 0;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : set->parameters()) {
        if (parameter->pid().isVirtual())
            continue;
        const uint32_t id = parameter->pid().fullId();
        if (parameter->pid().isBlob()) {
            const auto bytes = chair->store().blob(id);
            ASSERT_TRUE(bytes) << std::hex << id;
            // A blob the chair holds empty keeps its default.
            const QByteArray held(reinterpret_cast<const char*>(bytes->data()), int(bytes->size()));
            if (!held.isEmpty()) {
                EXPECT_EQ(parameter->blobValue(), held) << std::hex << id;
            }
        } else {
            const auto value = chair->store().scalar(id);
            ASSERT_TRUE(value) << std::hex << id;
            EXPECT_EQ(uint32_t(parameter->wordValue().raw()), *value) << std::hex << id;
        }
        ++compared;
    }
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(set->centralDirectory(), chair->store().directory());

    // About 3,000 parameters in 294 directory entries and 446 blocks: the
    // limits themselves, which still fit.
    EXPECT_GE(set->parameters().size(), 3000u);
    EXPECT_LE(set->parameters().size(), 3200u);
    const QJsonObject size = storeSize(*set);
    EXPECT_EQ(sizeCount(size, "centralDirectoryCount"), KivoEngine::MaxDirectoryEntries);
    EXPECT_EQ(sizeCount(size, "storeBlockCount"), KivoEngine::MaxStoreBlocks);
    EXPECT_FALSE(KivoEngine::storeSizeOverLimits(size));

    // One block more is over: the store is at the limit, not below it.
    const std::shared_ptr<Kivo::Parameter> grown = set->findParameter(Kivo::PId::fromFullId(GrownBlob, false));
    ASSERT_TRUE(grown);
    grown->setBlobValue(grown->blobValue() + QByteArray(128, 'k'));
    EXPECT_TRUE(KivoEngine::storeSizeOverLimits(storeSize(*set)));
}

TEST_F(ReadAtTheLimit, TheProgramIsCompleteValidAndWellFormed)
{
    const std::shared_ptr<Kivo::ParameterSet> set = readProgram();
    ASSERT_TRUE(set);
    std::string invalid;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : set->invalidParameters().inOrder())
        invalid += " " + std::to_string(parameter->pid().fullId());
    EXPECT_TRUE(invalid.empty()) << invalid;
    QString messages;
    EXPECT_EQ(set->firstWellFormednessIssue(&messages), Kivo::ParameterSet::WellFormed::Ok) << messages.toStdString();

    const auto profileTable = std::dynamic_pointer_cast<Kivo::Parameter_Blob_UserProfileTable>(
        set->findParameter(Kivo::PId(0x80002A, 1, false)));
    ASSERT_TRUE(profileTable);
    std::string failed;
    for (const auto& rule : profileTable->failedRules())
        failed += " " + Kivo::ConfigurationValidation::ruleName(rule.ruleId).toStdString();
    EXPECT_TRUE(failed.empty()) << failed;

    // As many functions as a program may hold, each in a profile of its own,
    // every one with its parameters (the first of its kind's NAPI) at its
    // prefix, and each profile with the remote's settings.
    Kivo::UserProfileTable profiles;
    ASSERT_TRUE(profiles.fromBytes(profileTable->blobValue()));
    EXPECT_EQ(profiles.functionCount(), 40);
    EXPECT_EQ(profiles.profiles().size(), 40u);
    const std::map<int, uint32_t> firstParameterOfPurpose{
        {Enums::Purpose_Drive, 10}, {Enums::Purpose_Actuators, 700}, {Enums::Purpose_Utility, 163}};
    for (const Kivo::UserProfileTable::Profile& profile : profiles.profiles()) {
        EXPECT_TRUE(set->findParameter(Kivo::PId(3400, profile.id, false))) << int(profile.id);
        EXPECT_TRUE(set->findParameter(Kivo::PId(0x800038, profile.id, false))) << int(profile.id);
        for (const Kivo::UserProfileTable::Function& function : profile.functions) {
            const auto first = firstParameterOfPurpose.find(function.purpose);
            ASSERT_NE(first, firstParameterOfPurpose.end()) << int(function.purpose);
            EXPECT_TRUE(set->findParameter(Kivo::PId(first->second, function.prefix, false)))
                << int(function.purpose) << " " << int(function.prefix);
        }
    }
}

// The link lost in the middle of the store's one large reply: the read ends
// as a comms failure and the document takes no part of the program.
TEST_F(ReadAtTheLimit, ALinkLostInTheMiddleOfTheStoresReplyEndsTheReadWithoutAProgram)
{
    // The store information first, then the search whose reply is the store.
    const std::size_t before = chair->requestCount(KivoComms::ReadParamsV2::Type);
    chair->addFault(KivoChairSim::ChairFault::dropMidReply(KivoComms::ReadParamsV2::Type).nth(2));
    int code = 0;
    EXPECT_FALSE(read(code));
    EXPECT_EQ(chair->requestCount(KivoComms::ReadParamsV2::Type), before + 2);
    EXPECT_EQ(code, EngineError::GenericCommsError);
    EXPECT_FALSE(rig.engine().isConnected());
    const auto remote = rig.engine().remoteSystem();
    EXPECT_FALSE(remote && remote->parameterSet());
}
