// The program's modification stamp, the single-packet blob write and the
// friendly name, against the simulated sample chair.
#include "tests/engine/EngineRig.h"

#include "tests/simulator/WriteTestSupport.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/ChairServiceMessages.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/TimeStamp.h"

#include <gtest/gtest.h>

using KivoChairSim::ChairFault;
using KivoChairSim::SimulatedChair;

namespace {

constexpr uint32_t LastModified = 0x01800003;
constexpr uint32_t Identifier = 0x01800002;
const QString ToolIdentifier = QStringLiteral("Kivo Studio 9.8.7");

// One blob write as the chair received it.
struct BlobWrite
{
    uint8_t type = 0;
    uint8_t flags = 0;
    uint8_t functionIndex = 0;
    uint32_t id = 0;
    KivoComms::ByteVector bytes;
};

QByteArray bytesOf(const KivoComms::ByteVector& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// The engine connected to a sample chair, holding the sample program, with
// a core that names the tool.
class StampSession
{
public:
    explicit StampSession(KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample())
        : chair(std::make_shared<SimulatedChair>(std::move(profile)))
        , rig(false)
    {
        publishKivoCoreApi(&core);
        connected = rig.startWith(chair);
    }
    ~StampSession() { publishKivoCoreApi(nullptr); }

    void run(const std::function<void(KivoEngine*)>& steps) { rig.runSteps(steps); }

    // The sample program on the chair's document; edit adjusts it.
    void installProgram(const std::function<void(Kivo::ParameterSet&)>& edit = {})
    {
        run([&](KivoEngine* e) {
            auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
            ASSERT_TRUE(set);
            if (edit)
                edit(*set);
            e->remoteSystem()->setParameterSet(set);
        });
    }

    std::shared_ptr<Kivo::Parameter> parameter(uint32_t fullId)
    {
        const auto set = rig.engine().remoteParameterSet();
        return set ? set->findParameter(Kivo::PId::fromFullId(fullId, false)) : nullptr;
    }

    // The blob writes the chair received from request index from on.
    std::vector<BlobWrite> blobWrites(size_t from) const
    {
        std::vector<BlobWrite> writes;
        const auto requests = chair->requests();
        for (size_t i = from; i < requests.size(); ++i) {
            const auto& request = requests[i];
            if (request.type == KivoComms::WriteParamsV2::Type) {
                KivoComms::WriteParamsV2 decoded;
                EXPECT_TRUE(decodeRequest(request.payload, decoded));
                EXPECT_EQ(decoded.totalParams, 1);
                EXPECT_EQ(decoded.numParams, 1);
                writes.push_back({request.type, decoded.flags, decoded.functionIndex, decoded.blobID, decoded.blob});
            } else if (request.type == KivoComms::WriteParams::Type) {
                KivoComms::WriteParams decoded;
                EXPECT_TRUE(decodeRequest(request.payload, decoded));
                EXPECT_EQ(decoded.totalParams, 1);
                EXPECT_EQ(decoded.secondHeader, 0);
                writes.push_back({request.type, decoded.flags, 0, decoded.blobID, decoded.blob});
            }
        }
        return writes;
    }

    KivoTest::IdentifierCore core{ToolIdentifier};
    std::shared_ptr<SimulatedChair> chair;
    EngineRig rig;
    bool connected = false;
};

KivoComms::HeartbeatStateInfo stateWithFunction(int index)
{
    KivoComms::HeartbeatStateInfo state;
    state.functionIndex = index;
    return state;
}

} // namespace

TEST(EngineStamps, TheStampIsNowAndTheCertificateIdentityInOnePacketOfTheWriteVersion)
{
    const struct
    {
        const char* name;
        bool certificate;
        int writeVersion;
        uint8_t type;
        size_t length;
    } cases[] = {
        {"no certificate, version 3", false, 3, KivoComms::WriteParamsV2::Type, 5},
        {"certificate, version 3", true, 3, KivoComms::WriteParamsV2::Type, 25},
        {"certificate, version 2", true, 2, KivoComms::WriteParams::Type, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StampSession session;
        ASSERT_TRUE(session.connected);
        session.installProgram();
        const size_t before = session.chair->requests().size();
        const uint32_t earliest = KivoComms::TimeStamp::now().seconds;
        bool ok = false;
        session.run([&](KivoEngine* e) {
            e->init_minimum();
            if (c.certificate)
                e->init_certificate();
            e->connectionRecord()->writeVersion = c.writeVersion;
            ok = e->writeProgramModificationParameters(stateWithFunction(4));
        });
        EXPECT_TRUE(ok);
        const auto writes = session.blobWrites(before);
        ASSERT_GE(writes.size(), 1u);
        const BlobWrite& stamp = writes.front();
        EXPECT_EQ(stamp.type, c.type);
        EXPECT_EQ(stamp.id, LastModified);
        EXPECT_EQ(stamp.flags, 7);
        if (c.type == KivoComms::WriteParamsV2::Type) {
            EXPECT_EQ(stamp.functionIndex, 4);
        }
        ASSERT_EQ(stamp.bytes.size(), c.length);
        const auto when = KivoComms::TimeStamp::decode(stamp.bytes.data(), 5);
        ASSERT_TRUE(when);
        EXPECT_GE(when->seconds, earliest);
        EXPECT_LE(when->seconds, earliest + 5);
        EXPECT_EQ(when->milliseconds, 0);
        const auto identity = session.rig.engine().sessionCertificateId();
        EXPECT_EQ(KivoComms::ByteVector(stamp.bytes.begin() + 5, stamp.bytes.end()), identity);
        EXPECT_EQ(session.chair->store().blob(LastModified), stamp.bytes);
        const auto lastModified = session.parameter(LastModified);
        ASSERT_TRUE(lastModified);
        EXPECT_EQ(lastModified->blobValue(), bytesOf(stamp.bytes));
        EXPECT_FALSE(lastModified->isDirty());
    }
}

TEST(EngineStamps, TheIdentifierIsWrittenOnlyWhenTheChairHoldsAnother)
{
    const struct
    {
        const char* name;
        std::function<void(Kivo::ParameterSet&)> edit;
        std::vector<uint32_t> written;
        bool ok;
    } cases[] = {
        {"another tool's identifier",
         [](Kivo::ParameterSet& set) {
             const auto identifier = set.findParameter(Kivo::PId::fromFullId(Identifier, false));
             identifier->setBlobValue("Kivo Studio 1.0.0");
             identifier->markWritten();
         },
         {LastModified, Identifier},
         true},
        {"the current identifier",
         [](Kivo::ParameterSet& set) {
             const auto identifier = set.findParameter(Kivo::PId::fromFullId(Identifier, false));
             identifier->setBlobValue(ToolIdentifier.toUtf8());
             identifier->markWritten();
         },
         {LastModified},
         true},
        // The stamp stays written, but the identifier could not be: not done.
        {"no identifier parameter",
         [](Kivo::ParameterSet& set) {
             set.removeAndForget(set.findParameter(Kivo::PId::fromFullId(Identifier, false)));
         },
         {LastModified},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StampSession session;
        ASSERT_TRUE(session.connected);
        session.installProgram(c.edit);
        size_t before = 0;
        bool ok = false;
        session.run([&](KivoEngine* e) {
            e->init_writeVersion();
            before = session.chair->requests().size();
            ok = e->writeProgramModificationParameters(stateWithFunction(1));
        });
        EXPECT_EQ(ok, c.ok);
        std::vector<uint32_t> written;
        for (const BlobWrite& write : session.blobWrites(before))
            written.push_back(write.id);
        EXPECT_EQ(written, c.written);
        if (const auto identifier = session.parameter(Identifier)) {
            EXPECT_EQ(identifier->blobValue(), ToolIdentifier.toUtf8());
            EXPECT_FALSE(identifier->isDirty());
        }
        if (c.written.size() == 2) {
            EXPECT_EQ(bytesOf(session.chair->store().blob(Identifier).value_or(KivoComms::ByteVector())),
                      ToolIdentifier.toUtf8());
        }
        EXPECT_FALSE(session.rig.engine().taskFailed());
    }
}

TEST(EngineStamps, AFailedWriteLeavesTheIdentifierModified)
{
    const struct
    {
        const char* name;
        int refusedWrite; // the blob write answered with a general status
        size_t writes;
    } cases[] = {
        {"stamp refused", 1, 1},
        {"identifier refused", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StampSession session;
        ASSERT_TRUE(session.connected);
        session.installProgram();
        bool ok = true;
        size_t before = 0;
        session.run([&](KivoEngine* e) {
            e->init_writeVersion();
            before = session.chair->requests().size();
            const int type = e->writeVersion() == Kivo::Connection::WriteParamsV2Version ? KivoComms::WriteParamsV2::Type
                                                                                         : KivoComms::WriteParams::Type;
            session.chair->addFault(ChairFault::generalStatus(type, 1).nth(c.refusedWrite));
            ok = e->writeProgramModificationParameters(stateWithFunction(1));
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(session.blobWrites(before).size(), c.writes);
        const auto identifier = session.parameter(Identifier);
        ASSERT_TRUE(identifier);
        EXPECT_TRUE(identifier->isDirty());
        // The caller decides what a failed stamp means for its task.
        EXPECT_FALSE(session.rig.engine().taskFailed());
    }
}

TEST(EngineStamps, NothingIsSentWithoutAProgramOrAWriteVersion)
{
    StampSession session;
    ASSERT_TRUE(session.connected);
    const size_t before = session.chair->requests().size();
    bool withoutProgram = true;
    session.run([&](KivoEngine* e) { withoutProgram = e->writeProgramModificationParameters(stateWithFunction(1)); });
    EXPECT_FALSE(withoutProgram);

    session.installProgram();
    bool withoutVersion = true;
    bool noReply = false;
    session.run([&](KivoEngine* e) {
        ASSERT_EQ(e->writeVersion(), 0);
        withoutVersion = e->writeProgramModificationParameters(stateWithFunction(1));
        noReply = !e->sendBlobParameter(stateWithFunction(1), 7, LastModified, {1, 2});
    });
    EXPECT_FALSE(withoutVersion);
    EXPECT_TRUE(noReply);
    EXPECT_TRUE(session.blobWrites(before).empty());
}

TEST(EngineFriendlyName, TheNameIsCutAtWholeCodePointsToOneHundredBytes)
{
    const QString grin = QString::fromUcs4(std::vector<uint>{0x1F600}.data(), 1); // 2 UTF-16 units, 4 bytes
    const struct
    {
        const char* name;
        QString input;
        QString expected;
    } cases[] = {
        {"short", QStringLiteral("Chair 7"), QStringLiteral("Chair 7")},
        {"empty", QString(), QString()},
        {"101 letters", QString(101, QLatin1Char('a')), QString(100, QLatin1Char('a'))},
        {"100 accented letters", QString(100, QChar(0x00E9)), QString(50, QChar(0x00E9))},
        {"99 letters and a pair", QString(99, QLatin1Char('a')) + grin + QStringLiteral("b"), QString(99, QLatin1Char('a'))},
        {"30 pairs", grin.repeated(30), grin.repeated(25)},
        {"49 letters and 51 pairs", QString(49, QLatin1Char('a')) + grin.repeated(51),
         QString(49, QLatin1Char('a')) + grin.repeated(12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fitted = KivoEngine::fittedFriendlyName(c.input);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_LE(fitted.toUtf8().size(), KivoEngine::FriendlyNameMax);
        EXPECT_FALSE(!fitted.isEmpty() && fitted.back().isHighSurrogate());
    }
}

TEST(EngineFriendlyName, TheKeyTakesTheNameOrTheTaskFailsWithoutACode)
{
    const QString name = QStringLiteral("Kitchen chair ") + QString(100, QChar(0x00E9));
    const struct
    {
        const char* name;
        std::optional<ChairFault> fault;
        bool ok;
    } cases[] = {
        {"accepted", std::nullopt, true},
        {"refused", ChairFault::generalStatus(KivoComms::SetFriendlyName::Type, 1), false},
        {"no reply", ChairFault::silence(KivoComms::SetFriendlyName::Type).times(100), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StampSession session;
        ASSERT_TRUE(session.connected);
        if (c.fault)
            session.chair->addFault(*c.fault);
        bool ok = !c.ok;
        bool failed = false;
        int code = -1;
        session.run([&](KivoEngine* e) {
            ok = e->setFriendlyName(name);
            failed = e->taskFailed();
            code = e->taskErrorCode();
        });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(failed, !c.ok);
        EXPECT_EQ(code, EngineError::None);
        if (c.ok) {
            EXPECT_EQ(QString::fromStdString(session.chair->friendlyName()), KivoEngine::fittedFriendlyName(name));
        }
    }
}
