// The read of the simulated chair's program into a document: the whole road
// (ladder, store information, parameter search, installation, non-parameter
// reads, documentRead), the store information's cases, the reads that fail
// before or after documentRead, reboot-and-read, and connect with a read at
// once, each failure by what the chair was scripted to do.
#include "tests/engine/EngineRig.h"

#include "tests/common/system/SystemTestSupport.h"

#include "engine/core/InstallationIdHash.h"
#include "engine/core/RecordedSpan.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <gtest/gtest.h>

#include <atomic>

using KivoChairSim::ChairFault;
using KivoChairSim::ChairProfile;
using KivoChairSim::SimulatedChair;
using KivoChairSim::StoreProfile;

namespace {

constexpr int Dealer = 16;
constexpr int ReadParamsV2Type = KivoComms::ReadParamsV2::Type;
constexpr int ReplyV2Type = KivoComms::ReadParamsReplyV2::Type;
constexpr int ActiveErrorsType = 0x18;

// The store information as a chair would answer it.
KivoComms::ByteVector storeReply(const KivoComms::BulkReadLists& lists)
{
    // The assignment goes through the base class, so the lists are replaced and whatever else the
    // reply holds keeps its default.
    KivoComms::ReadParamsReplyV2 reply;
    static_cast<KivoComms::BulkReadLists&>(reply) = lists;
    return *KivoComms::encodeReply(reply);
}

// The second ReadParamsV2 of a read (the first parameter-search request)
// refused for one parameter: the search gives up.
ChairFault searchGivesUp()
{
    // Counting to the second request works whether the fault is added before or after connecting,
    // because connecting alone sends no ReadParamsV2; the connect test below checks that with load
    // set to false.
    KivoComms::BulkReadLists refused;
    refused.failedObjects.push_back({1, 0x01000001});
    return ChairFault::replyInstead(ReadParamsV2Type, ReplyV2Type, storeReply(refused)).nth(2);
}

// With version 2 the engine reports ReadFailedKSKTooOld, and the connect test expects that not
// even the store information is asked for then.
ChairProfile withProgrammingInterface(uint8_t version)
{
    ChairProfile profile = ChairProfile::sample();
    profile.interface.programming = version;
    return profile;
}

struct Outcome
{
    bool ok = false;
    int code = 0;
    QVariant result;
    uint handle = 0;
};

// One engine with one simulated chair, connected without reading.
class ReadSession
{
public:
    // ASSERT_TRUE returns from the function it stands in and cannot be used in a constructor, so a
    // failed connection is kept in connected, and each test asserts it before it runs an
    // operation.
    explicit ReadSession(const ChairProfile& profile = ChairProfile::sample())
        : level(Dealer)
        , rig(false)
        , chair(std::make_shared<SimulatedChair>(profile))
    {
        rig.plugInChair(chair);
        rig.start();
        rig.answerDialogs({});
        connected = rig.connectChair();
    }

    Outcome run(const std::function<bool(KivoEngine*)>& operation)
    {
        Outcome outcome;
        rig.runTask([&](KivoEngine* e) {
            // Taken before the operation, which may remove the remote document, as one test does
            // on purpose. The tests look up their log lines by this handle afterwards; it stays 0
            // when there is no remote document.
            outcome.handle = e->remoteSystem() ? e->remoteSystem()->handle() : 0;
            outcome.ok = operation(e);
            outcome.code = e->taskErrorCode();
            outcome.result = e->taskResult();
        });
        return outcome;
    }

    // Declared first, so the dealer level is in force before the rig is built and ends only after
    // the rig is gone: members are built in this order and destroyed in reverse.
    KivoTest::AccessLevelScope level;
    EngineRig rig;
    std::shared_ptr<SimulatedChair> chair;
    bool connected = false;
};

// Every stored value of the set is what the chair's store holds.
void expectStoreValues(const Kivo::ParameterSet& set, const KivoChairSim::ParameterStore& store)
{
    int compared = 0;
    for (const auto& parameter : set.parameters()) {
        if (parameter->pid().isVirtual())
            continue;
        const uint32_t id = parameter->pid().fullId();
        if (parameter->pid().isBlob()) {
            // A blob the chair holds empty keeps its default.
            const auto bytes = store.blob(id);
            if (!bytes || bytes->empty())
                continue;
            EXPECT_EQ(parameter->blobValue(), QByteArray(reinterpret_cast<const char*>(bytes->data()), int(bytes->size())))
                << std::hex << id;
        } else if (const auto value = store.scalar(id)) {
            EXPECT_EQ(uint32_t(parameter->wordValue().raw()), *value) << std::hex << id;
        }
        ++compared;
    }
    // Without this floor a set that arrived empty would pass, since the loop would have had
    // nothing to compare.
    EXPECT_GT(compared, 50);
}

} // namespace

TEST(EngineRead, TheChairsProgramBecomesTheRemoteDocument)
{
    ReadSession session;
    ASSERT_TRUE(session.connected);
    bool powerOffFlagAfter = false;
    const Outcome outcome = session.run([&](KivoEngine* e) {
        // The flag is false here and true in the cancelled read of the next test. In both the
        // value after the read is the one from before, so the read has to restore the flag rather
        // than leave a fixed value.
        e->setDisconnectOnPowerOff(false);
        const bool ok = e->read(e->remoteSystem()->handle());
        powerOffFlagAfter = e->disconnectOnPowerOff();
        return ok;
    });
    ASSERT_TRUE(outcome.ok) << outcome.code;
    EXPECT_EQ(outcome.result.toInt(), 0);
    EXPECT_FALSE(powerOffFlagAfter);
    EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(outcome.handle)), 1);
    EXPECT_EQ(session.rig.count(QStringLiteral("connectionStateChanged")), 1);

    const auto remote = session.rig.engine().remoteSystem();
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->readAttempted());
    EXPECT_EQ(remote->systemKind(), CommonDefs::KivoSystem);
    ASSERT_TRUE(remote->parameterSet());
    EXPECT_TRUE(remote->treeSource());
    expectStoreValues(*remote->parameterSet(), session.chair->store());
    // The store's own directory drove the search: no key list was needed.
    EXPECT_EQ(remote->parameterSet()->centralDirectory(), session.chair->store().directory());

    // The report names the key by its keyed hash only, and the read finished it.
    const auto& transactions = session.rig.tracing().transactions();
    ASSERT_FALSE(transactions.empty());
    // The read is the newest transaction at this point, hence the last in the list.
    const auto& read = *transactions.back();
    EXPECT_EQ(read.name(), QStringLiteral("read"));
    EXPECT_TRUE(read.finished());
    const auto keys = remote->nodesInVariantGroup(200);
    ASSERT_FALSE(keys.empty());
    const QString serial = keys.front()->serialNumberText();
    EXPECT_EQ(read.tags().value(QStringLiteral("hardware.uniqueId")), InstallationIdHash::hash(serial));
    // A matching hash in one tag is not enough: the plain serial number must not turn up inside
    // the value of another tag either.
    for (const QString& value : read.tags())
        EXPECT_FALSE(value.contains(serial));

    // Nothing asked for: the ladder still runs and the read still ends.
    const std::size_t searches = session.chair->requestCount(ReadParamsV2Type);
    // With the four options off not even the store information is requested, so the total of
    // ReadParamsV2 must stay where it was, while the two log counts below go from 1 to 2.
    const Outcome nothing = session.run([](KivoEngine* e) {
        return e->read(e->remoteSystem()->handle(), KivoEngine::ReadOptions{false, false, false, false});
    });
    EXPECT_TRUE(nothing.ok) << nothing.code;
    EXPECT_EQ(session.chair->requestCount(ReadParamsV2Type), searches);
    EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(outcome.handle)), 2);
    EXPECT_EQ(session.rig.count(QStringLiteral("connectionStateChanged")), 2);
}

TEST(EngineRead, AReadThatCannotBeginLeavesTheDocumentAsItWas)
{
    ReadSession session;
    ASSERT_TRUE(session.connected);
    // No document has this handle, so the read stops before it marks the remote document as
    // attempted and before it logs a "read" line.
    const Outcome unknown = session.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle() + 100); });
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.code, EngineError::GenericOperationError);
    EXPECT_FALSE(session.rig.engine().remoteSystem()->readAttempted());
    EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(unknown.handle)), 0);

    // Unsaved changes and the user says Cancel: the read ends, yet it counts
    // as attempted, and the power-off flag is back as it was.
    ASSERT_TRUE(session.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); }).ok);
    // The receiver gives the default answer, Cancel.
    session.rig.engine().setCliMode(false);
    bool powerOffFlagAfter = false;
    const Outcome cancelled = session.run([&](KivoEngine* e) {
        // The flag alone makes the changes count as unsaved; no value is touched. It needs the set
        // that the successful read above installed.
        e->remoteSystem()->parameterSet()->setModified(true);
        e->setDisconnectOnPowerOff(true);
        const bool ok = e->read(e->remoteSystem()->handle());
        powerOffFlagAfter = e->disconnectOnPowerOff();
        return ok;
    });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.code, EngineError::OperationCancelled);
    EXPECT_TRUE(powerOffFlagAfter);
    EXPECT_TRUE(session.rig.engine().remoteSystem()->readAttempted());
    // This one line comes from the successful read before. The cancelled read concerns the same
    // document and adds none.
    EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(cancelled.handle)), 1);
}

TEST(EngineRead, TheStoreInformationDecidesHowTheProgramIsSearched)
{
    // Copied out, because the simulated chair it comes from is gone at the end of this statement.
    const KivoChairSim::ParameterStore store = SimulatedChair().store();
    const KivoComms::ByteVector napi = *store.blob(StoreProfile::NapiTableId);
    const KivoComms::ByteVector directory = KivoComms::encodeCentralDirectory(store.directory());
    const KivoComms::BlobParameter napiBlob{StoreProfile::NapiTableId, napi};
    const KivoComms::BlobParameter directoryBlob{StoreProfile::DirectoryId, directory};
    // The whole part of the layout version is in the upper 16 bits and the fraction in the lower
    // 16: 0x00030000 is 3.0, and 0x00028000 is 2 + 0x8000 / 0x10000 = 2.5.
    const KivoComms::ScalarParameter layout3{StoreProfile::StoreVersionId, 0x00030000};
    const KivoComms::ScalarParameter layout25{StoreProfile::StoreVersionId, 0x00028000};
    // The table itself is well formed; its case fails because the one entry, NAPI 200 at version
    // 9, belongs to no known release.
    KivoComms::Blobs::NapiTableData unknownRelease;
    unknownRelease.version = 1;
    unknownRelease.vectors.push_back({{KivoComms::Blobs::NapiName(200), 9}});
    const QByteArray unknownBytes = unknownRelease.encode();
    const KivoComms::BlobParameter unknownBlob{
        StoreProfile::NapiTableId, KivoComms::ByteVector(unknownBytes.begin(), unknownBytes.end())};

    const struct
    {
        const char* what;
        std::optional<KivoComms::BulkReadLists> lists; // none: a general status instead
        bool ok;
        int code;
        // Stays true for a single 3.0 layout scalar with a filled NAPI table. Layout 2.5, a second
        // layout scalar or an empty NAPI table each turn it false.
        bool useDirectory;
        // Separate from useDirectory: with layout 2.5 the directory is still handed back though it
        // is not to be used, and with three blobs it is not handed back though useDirectory stays
        // true.
        bool directoryRead;
        bool vosk1;
    } cases[] = {
        {"layout 3.0 with a directory", KivoComms::BulkReadLists{{layout3}, {napiBlob, directoryBlob}, {}, {}}, true, 0,
         true, true, false},
        {"layout 2.5", KivoComms::BulkReadLists{{layout25}, {napiBlob, directoryBlob}, {}, {}}, true, 0, false, true,
         false},
        {"two layout scalars", KivoComms::BulkReadLists{{layout3, layout3}, {napiBlob, directoryBlob}, {}, {}}, true, 0,
         false, true, false},
        {"three blobs", KivoComms::BulkReadLists{{layout3}, {napiBlob, directoryBlob, directoryBlob}, {}, {}}, true, 0,
         true, false, false},
        {"an empty NAPI table", KivoComms::BulkReadLists{{layout3}, {{StoreProfile::NapiTableId, {}}, directoryBlob}, {}, {}},
         true, 0, false, true, true},
        {"a release nobody knows", KivoComms::BulkReadLists{{layout3}, {unknownBlob, directoryBlob}, {}, {}}, false,
         EngineError::ConnectedStoreIsIncompatible, true, false, false},
        {"no NAPI table first", KivoComms::BulkReadLists{{layout3}, {directoryBlob, napiBlob}, {}, {}}, false,
         EngineError::ReadFailedEmptyStore, true, false, false},
        {"a parameter refused", KivoComms::BulkReadLists{{layout3}, {napiBlob}, {{1, StoreProfile::DirectoryId}}, {}},
         false, EngineError::ReadFailedEmptyStore, true, false, false},
        {"a general status", std::nullopt, false, EngineError::ReadFailedEmptyStore, true, false, false},
    };
    // One session serves all the cases, so each call must use up the fault its own case added; a
    // fault left over would answer for the next case.
    ReadSession session;
    ASSERT_TRUE(session.connected);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session.chair->addFault(c.lists ? ChairFault::replyInstead(ReadParamsV2Type, ReplyV2Type, storeReply(*c.lists))
                                        : ChairFault::generalStatus(ReadParamsV2Type, 1));
        // Starts as true, so a false afterwards was written by the call.
        bool useDirectory = true;
        KivoComms::Blobs::NapiTableData table;
        std::vector<uint8_t> tableBytes;
        KivoComms::ScalarParameter storeLayout;
        std::optional<KivoComms::BlobParameter> read;
        const Outcome outcome = session.run([&](KivoEngine* e) {
            // The cases share one engine and call this step directly, so an error left by an
            // earlier case is cleared first; otherwise a good case could show a code other than 0.
            e->clearTaskError();
            return e->readParameterStore(useDirectory, table, tableBytes, storeLayout, read);
        });
        EXPECT_EQ(outcome.ok, c.ok);
        EXPECT_EQ(outcome.code, c.code);
        // After a failure the outputs are not looked at, so the last three values of the failing
        // cases have no effect.
        if (!c.ok)
            continue;
        EXPECT_EQ(useDirectory, c.useDirectory);
        EXPECT_EQ(bool(read), c.directoryRead);
        if (read) {
            EXPECT_EQ(read->data, directory);
        }
        // Normally the table is the decoded form of the bytes the chair sent. An empty table from
        // the chair is replaced by the VOSK1 one.
        EXPECT_EQ(table, c.vosk1 ? Kivo::Napis::vosk1NapiTable() : *KivoComms::Blobs::NapiTableData::decode(napi.data(), napi.size()));
    }
}

TEST(EngineRead, AProgramThatFailsAfterTheDiagnosticsStillGivesTheDocument)
{
    const struct
    {
        const char* what;
        ChairProfile profile;
        std::optional<ChairFault> fault;
        int code;
        int notifications; // of the warning with an empty title
    } cases[] = {
        {"the search gives up", ChairProfile::sample(), searchGivesUp(), EngineError::ReadFailedParameterError, 0},
        {"the key is too old to read a program", withProgrammingInterface(2), std::nullopt,
         EngineError::ReadFailedKSKTooOld, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadSession session(c.profile);
        ASSERT_TRUE(session.connected);
        session.rig.engine().setCliMode(false);
        if (c.fault)
            session.chair->addFault(*c.fault);
        const Outcome outcome = session.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); });
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.code, c.code);
        // The code says why the program is missing, while the result says that only the program
        // is: ProgramNotRead goes with a document that was still given out, hence the one "read"
        // line checked next.
        EXPECT_EQ(outcome.result.toInt(), KivoEngine::ProgramNotRead);
        EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(outcome.handle)), 1);
        EXPECT_EQ(session.rig.count(QStringLiteral("notification ")), c.notifications);
        const auto remote = session.rig.engine().remoteSystem();
        EXPECT_FALSE(remote->parameterSet());
        EXPECT_TRUE(remote->readAttempted());
        // The link stays: the chair is there, only its program is not.
        EXPECT_TRUE(session.rig.engine().isConnected());
    }
}

TEST(EngineRead, RebootAndReadClosesTheLinkOnlyWhenTheReadEndedBeforeTheDocument)
{
    const struct
    {
        const char* what;
        ChairFault fault;
        int code;
        // This also decides the expected number of "read" lines. A read that got as far as giving
        // out the document keeps the link and logs 1; one that ended earlier closes the link and
        // logs 0.
        bool linkKept;
    } cases[] = {
        {"the diagnostics are refused", ChairFault::generalStatus(ActiveErrorsType, 1), EngineError::GenericCommsError,
         false},
        {"the program search gives up", searchGivesUp(), EngineError::ReadFailedParameterError, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadSession session;
        ASSERT_TRUE(session.connected);
        session.chair->addFault(c.fault);
        const Outcome outcome = session.run([](KivoEngine* e) { return e->rebootAndRead(); });
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(session.rig.engine().isConnected(), c.linkKept);
        EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(outcome.handle)), c.linkKept ? 1 : 0);
    }

    // A chair read before is rebooted into normal mode first, then read again.
    ChairProfile rebooting = ChairProfile::sample();
    rebooting.rebootMs = 500;
    ReadSession session(rebooting);
    ASSERT_TRUE(session.connected);
    ASSERT_TRUE(session.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); }).ok);
    const Outcome again = session.run([](KivoEngine* e) { return e->rebootAndRead(); });
    EXPECT_TRUE(again.ok) << again.code;
    EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type), 1u);
    // One line from each of the two reads, both under the same handle: the remote document
    // outlives the reboot.
    EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(again.handle)), 2);
}

TEST(EngineRead, ConnectReadsAtOnceAndKeepsTheLinkOnlyForAChairThatIsThere)
{
    ChairProfile locked = ChairProfile::sample();
    locked.programmingLock = true;
    const struct
    {
        const char* what;
        ChairProfile profile;
        std::optional<ChairFault> fault;
        bool load;
        bool ok;
        int code;
        bool linkKept;
    } cases[] = {
        {"without a read", ChairProfile::sample(), std::nullopt, false, true, 0, true},
        {"with a read", ChairProfile::sample(), std::nullopt, true, true, 0, true},
        {"the program search gives up", ChairProfile::sample(), searchGivesUp(), true, false,
         EngineError::ReadFailedParameterError, true},
        {"the key is too old", withProgrammingInterface(2), std::nullopt, true, false, EngineError::ReadFailedKSKTooOld,
         true},
        {"the chair is locked for programming", locked, std::nullopt, true, false, EngineError::ProgrammingLock, false},
        {"the diagnostics are refused", ChairProfile::sample(), ChairFault::generalStatus(ActiveErrorsType, 1), true,
         false, EngineError::ConnectFailed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KivoTest::AccessLevelScope level(Dealer);
        // ReadSession is no use here, because it connects in its constructor. These cases need
        // their fault in place before the connect under test.
        EngineRig rig(false);
        const auto chair = std::make_shared<SimulatedChair>(c.profile);
        rig.plugInChair(chair);
        rig.start();
        rig.answerDialogs({});
        if (c.fault)
            chair->addFault(*c.fault);
        Outcome outcome;
        const KivoComms::KivoWheelchair record = rig.chairRecord();
        rig.runTask([&](KivoEngine* e) {
            outcome.ok = e->connect(record, c.load);
            outcome.code = e->taskErrorCode();
            // Taken after the call, since it is connect that opens the remote document. A failed
            // connect still leaves that document in place, so its opened and closed lines can be
            // found by handle.
            outcome.handle = e->remoteSystem() ? e->remoteSystem()->handle() : 0;
        });
        EXPECT_EQ(outcome.ok, c.ok);
        // The same refused diagnostics end as GenericCommsError in the reboot test above, but
        // connect reports them as ConnectFailed. A search that gives up and a key that is too old
        // keep the code that a plain read gives.
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(rig.engine().isConnected(), c.linkKept);
        EXPECT_EQ(rig.count(QStringLiteral("opened %1").arg(outcome.handle)), 1);
        EXPECT_EQ(rig.count(QStringLiteral("closed %1").arg(outcome.handle)), c.linkKept ? 0 : 1);
        // The old key and the locked chair stop connect before the store is asked for. Refused
        // diagnostics do not, so that case expects requests as well.
        EXPECT_EQ(chair->requestCount(ReadParamsV2Type) > 0, c.load && c.code != EngineError::ReadFailedKSKTooOld
                                                                 && c.code != EngineError::ProgrammingLock);
    }

    // A chair no recent device knows: nothing is tried.
    EngineRig rig;
    // Starts as true, so the false checked below has to come from connect.
    bool ok = true;
    rig.runTask([&](KivoEngine* e) { ok = e->connect(QStringLiteral("02:11:22:33:44:55"), true); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(rig.engine().connection());
    for (const QString& line : rig.log())
        EXPECT_FALSE(line.startsWith(QLatin1String("opened ")));
}

TEST(EngineRead, AFileDocumentTakesTheChairsProgramAndTheRestOfTheChair)
{
    ReadSession session;
    ASSERT_TRUE(session.connected);
    const auto document = Kivo::System::create();
    document->setIsFile(true);
    const Outcome outcome = session.run([&](KivoEngine* e) {
        // The document is made known to the engine before the read, which names it by handle only;
        // a handle without a document ends in GenericOperationError, as tested above.
        e->addDocument(document);
        return e->read(document->handle());
    });
    ASSERT_TRUE(outcome.ok) << outcome.code;
    ASSERT_TRUE(document->parameterSet());
    expectStoreValues(*document->parameterSet(), session.chair->store());
    const auto remote = session.rig.engine().remoteSystem();
    // The program goes to the document named in the read and the remote one stays without a set,
    // while the nodes end up in both.
    EXPECT_FALSE(remote->parameterSet());
    EXPECT_EQ(document->nodeSnapshot().size(), remote->nodeSnapshot().size());
    // Rules out that the sizes above were equal because both snapshots were empty.
    EXPECT_FALSE(document->nodeSnapshot().empty());
    EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(document->handle())), 1);

    // Without a remote document there is no chair to read from.
    const Outcome noRemote = session.run([](KivoEngine* e) {
        e->setRemoteSystem(nullptr);
        return e->readRemote();
    });
    EXPECT_FALSE(noRemote.ok);
    EXPECT_EQ(noRemote.code, EngineError::ReadFailedNotConnected);
}

TEST(EngineRead, AReadProgramWithInvalidValuesIsToldOrKeptAside)
{
    // Out of range: one the dealer may edit, one above the dealer's level.
    constexpr uint32_t Visible = 0x0100000A;
    constexpr uint32_t Hidden = 0x01000015;
    const struct
    {
        const char* what;
        std::vector<uint32_t> outOfRange;
        bool ok;
        int code;
        const char* tag;
        // Tells where the program is put: in parameterSet() when installed, in
        // invalidParameterSet() when held back. In these cases exactly one of the two is filled.
        bool installed;
        // The third case has the visible value too, yet expects no notice: with a hidden one
        // beside it the read ends in an error instead of a warning.
        int notifications;
    } cases[] = {
        {"nothing to report", {}, true, 0, nullptr, true, 0},
        {"an editable invalid value", {Visible}, true, 0, "Invalid", true, 1},
        {"a hidden invalid value", {Visible, Hidden}, false, EngineError::ConnectedStoreIsIncompatible,
         "Unreachable or incompatible store", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The values go into the profile before the session is built, because the simulated chair
        // is made from it. 0x7FFFFFFF is the largest signed 32-bit number and lies outside the
        // range of both parameters.
        ChairProfile profile = ChairProfile::sample();
        for (const uint32_t id : c.outOfRange)
            profile.store.scalars[id] = 0x7FFFFFFF;
        ReadSession session(profile);
        ASSERT_TRUE(session.connected);
        session.rig.engine().setCliMode(false);
        const Outcome outcome = session.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); });
        EXPECT_EQ(outcome.ok, c.ok);
        EXPECT_EQ(outcome.code, c.code);
        // The document comes either way.
        EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(outcome.handle)), 1);
        const auto remote = session.rig.engine().remoteSystem();
        EXPECT_EQ(bool(remote->parameterSet()), c.installed);
        EXPECT_EQ(bool(remote->invalidParameterSet()), !c.installed);
        EXPECT_EQ(session.rig.count(QStringLiteral("notification KivoEngine.configuration.invalid_on_load.title")),
                  c.notifications);
        const auto& transactions = session.rig.tracing().transactions();
        ASSERT_FALSE(transactions.empty());
        const auto tags = transactions.back()->tags();
        // Looking up a tag that was not set gives an empty string, which is what the case with
        // nothing to report expects.
        EXPECT_EQ(tags.value(QStringLiteral("Unsupported parameter")), c.tag ? QString::fromLatin1(c.tag) : QString());
    }
}

// The chair is switched off while its program is searched: the heartbeat's
// report ends the read from inside its waits, not in a task after it.
TEST(EngineRead, APowerLossDuringTheProgramSearchEndsTheReadWithACommsError)
{
    ReadSession session;
    ASSERT_TRUE(session.connected);
    // The first search request answered late enough for several heartbeats.
    session.chair->addFault(ChairFault::late(ReadParamsV2Type, 3000).nth(2));
    // A read sends the store information request and then the search. This total plus 2 therefore
    // means that the search request has reached the chair while its answer is still held back.
    const std::size_t searchesBefore = session.chair->requestCount(ReadParamsV2Type);
    // Switched off at the first step of the link clock after the chair got
    // the search request, before the late answer's time has passed.
    std::atomic<bool> powerCut{false};
    const auto chair = session.chair;
    // The condition stays true at every later step, so powerCut makes sure the chair is switched
    // off just once. It is also how the test learns that the cut took place.
    session.rig.setStepAction([chair, searchesBefore, &powerCut] {
        if (!powerCut && chair->requestCount(ReadParamsV2Type) >= searchesBefore + 2) {
            chair->setPowered(false);
            powerCut = true;
        }
    });
    const Outcome outcome = session.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); });
    // The action holds powerCut by reference, and powerCut is destroyed before the session. The
    // action has to be removed first, or a later step of the rig could use a variable that no
    // longer exists.
    session.rig.setStepAction({});
    // Had the read ended before the cut, the checks below would describe some other failure.
    ASSERT_TRUE(powerCut);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.code, EngineError::GenericCommsError);
    EXPECT_FALSE(session.rig.engine().isConnected());
    EXPECT_FALSE(session.rig.engine().connectionRecord());
    // The link is taken down within the read itself, so no disconnect task may be left waiting in
    // the queue.
    EXPECT_EQ(session.rig.engine().pendingTaskNames().count(QStringLiteral("disconnectRemoteConnection")), 0);
    EXPECT_EQ(session.rig.count(QStringLiteral("busy")), 0);
}
