/*
 * Exercises the parameter set without an owning system: creation from a NAPI table, membership,
 * state bits, sorting, the tree and locking. Most tests start from vosk2Set, add parameters that
 * its store describes, and call finalise where signals or state are to be compared. A refusal
 * shows as null or false, in some cases with a log line that LogCapture counts. Work from other
 * threads takes one of two paths: written values wait for this thread's event loop, while lookups
 * run directly alongside edits.
 */
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/NewHandle.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

using Kivo::ParameterSet;
using Kivo::PId;
using KivoComms::Blobs::NapiName;
using KivoComms::Blobs::NapiTableData;
using KivoTest::napi;

namespace {

using KivoTest::parameterOf;
using KivoTest::tableOf;
using KivoTest::vosk2Set;

} // namespace

TEST(ParameterSet, CreateInstallsTheTableOrAnswersNull)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->napiTable(), Kivo::Napis::vosk2NapiTable());
    EXPECT_EQ(set->napiTableBytes(), Kivo::Napis::vosk2NapiTable().encode());
    ASSERT_EQ(set->napiVectors().size(), 2u);
    EXPECT_TRUE(std::is_sorted(set->napiVectors()[0].begin(), set->napiVectors()[0].end()));
    EXPECT_TRUE(set->cachedNapiFeatureFlag()); // NAPI 1 at version 3 and NAPI 7
    EXPECT_TRUE(set->hasMetaParameterForBaseId(10));
    EXPECT_FALSE(set->hasMetaParameterForBaseId(0xFFFFF0));
    // Creation fills the store with descriptions only. Without parameters the set counts as
    // unpopulated and no state bit is set.
    EXPECT_FALSE(set->isPopulated());
    EXPECT_EQ(set->state(), 0u);

    const std::shared_ptr<ParameterSet> vosk1 = ParameterSet::create(Kivo::Napis::vosk1NapiTable());
    ASSERT_TRUE(vosk1);
    EXPECT_FALSE(vosk1->cachedNapiFeatureFlag()); // NAPI 1 only at version 1

    // Three inputs give null below: a table without entries, two bytes that do not make up a
    // table, and no bytes at all.
    LogCapture log;
    EXPECT_EQ(ParameterSet::create(tableOf({})), nullptr);
    EXPECT_EQ(ParameterSet::createFromNapiTableBytes(QByteArray::fromHex("0101")), nullptr);
    EXPECT_EQ(ParameterSet::createFromNapiTableBytes(QByteArray()), nullptr);
    EXPECT_TRUE(log.messages().filter(QStringLiteral("@49")).isEmpty()); // no table: no message
    // Encoding a table and creating a set from the bytes has to give back an equal table.
    const std::shared_ptr<ParameterSet> fromBytes =
        ParameterSet::createFromNapiTableBytes(Kivo::Napis::vosk1NapiTable().encode());
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->napiTable(), Kivo::Napis::vosk1NapiTable());
}

TEST(ParameterSet, IncompleteMetadataGivesNoSetAndALogLine)
{
    KivoQDX& qdx = KivoTest::sampleQdx();
    struct Case
    {
        bool isVirtual;
        const char* tag;
        const char* text;
    };
    for (const Case c : {Case{false, "@494", "metadata not found for parameter"},
                         Case{true, "@492", "metadata not found for virtual parameter"}}) {
        // The last id of the list is the one held back below, so the list must not be empty.
        const std::vector<int32_t> ids = c.isVirtual ? qdx.derivedParameterIds(9, 1) : qdx.storedParameterIds(9, 1);
        ASSERT_FALSE(ids.empty());
        Kivo::ParameterDefinitions stored;
        Kivo::ParameterDefinitions derived;
        // One definition is left out and the others stay, so the failure can be put down to this
        // id alone.
        KivoTest::cachedDefinitionsWithout(uint32_t(ids.back()), c.isVirtual, stored, derived);
        const Kivo::Store::MetaDataSource source(qdx, stored, derived);
        LogCapture log;
        EXPECT_EQ(ParameterSet::create(Kivo::Napis::vosk2NapiTable(), &source), nullptr);
        // The tag tells which kind of lookup failed and the text names the id; each has to be
        // logged exactly once.
        EXPECT_EQ(log.count(QStringLiteral("Kivo::ParameterSet::create") + c.tag), 1) << log.joined().toStdString();
        EXPECT_EQ(log.count(QString::fromLatin1(c.text) + QLatin1Char(' ') + QString::number(ids.back())), 1)
            << log.joined().toStdString();
    }
}

TEST(ParameterSet, MembershipKeepsFirstMatchOrder)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    const auto first = parameterOf(*set, 10, 1);
    // Equal in id and prefix to the first but a separate object, which lets the lookups below show
    // which of the two was found.
    const auto second = parameterOf(*set, 10, 1);
    const auto other = parameterOf(*set, 10, 2);
    ASSERT_TRUE(first && second && other);
    EXPECT_TRUE(set->add(first));
    EXPECT_TRUE(set->add(second)); // no duplicate check
    EXPECT_TRUE(set->add(other));
    EXPECT_EQ(set->parameters().size(), 3u);
    EXPECT_EQ(set->findParameter(PId(10, 1, false)), first);
    EXPECT_EQ(set->findParameter(PId(10, 2, false)), other);
    EXPECT_EQ(set->findParameter(PId(10, 1, true)), nullptr); // the virtual flag counts
    EXPECT_EQ(first->parameterSet().get(), set.get());
    // Records are kept per base id: the parameter at prefix 1 shares the record that the store
    // finds under prefix 0.
    EXPECT_EQ(first->metaParameter(), set->store().findMetaParameter(PId(10, 0, false)));
    ASSERT_TRUE(first->metaProfile());
    // Two parameters with the same id and prefix share one profile object instead of getting one
    // each.
    EXPECT_EQ(first->metaProfile(), second->metaProfile());
    // Instance order, which is the order they were added in.
    EXPECT_EQ(set->parametersForBaseId(10), (std::vector<std::shared_ptr<Kivo::Parameter>>{first, second, other}));

    // Detached: it stays in the list, so findParameter still gives it, but
    // it belongs to no record of the set.
    set->removeParameter(first);
    EXPECT_EQ(set->findParameter(PId(10, 1, false)), first);
    EXPECT_EQ(first->parameterSet(), nullptr);
    EXPECT_TRUE(first->metaParameter()->isEmpty());
    EXPECT_EQ(set->parametersForBaseId(10), (std::vector<std::shared_ptr<Kivo::Parameter>>{second, other}));
    // This also takes the parameter out of the list, so the lookup moves on to the second match,
    // which was hidden behind the first until now.
    set->removeAndForget(first);
    EXPECT_EQ(set->findParameter(PId(10, 1, false)), second);
    set->removeAndForget(second);
    EXPECT_EQ(set->findParameter(PId(10, 1, false)), nullptr);
    EXPECT_EQ(set->findParameter(PId(10, 2, false)), other);
    // Null is accepted and has no effect.
    set->removeParameter(nullptr);
}

TEST(ParameterSet, AddRefusesWhatTheStoreDoesNotDescribe)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    // Built on a definition outside the set's store and then given an id that the store lacks. The
    // refusal must leave both the list and the parameter's link to its set untouched.
    const auto foreign = KivoTest::makeTestParameter(Kivo::Store::MetaParameter::fromDefinition(
                                                         KivoTest::sampleDefinition(10)),
                                                     1);
    foreign->setPId(0x7FFFF0, 1);
    LogCapture log;
    EXPECT_FALSE(set->add(foreign));
    // The message carries the full id, which combines base id and prefix, not the base id alone.
    EXPECT_EQ(log.count(QStringLiteral("Kivo::ParameterSet::add@1585 metaparameter not found ")
                        + QString::number(PId::fullId(0x7FFFF0, 1))),
              1);
    EXPECT_TRUE(set->parameters().empty());
    EXPECT_EQ(foreign->parameterSet(), nullptr);
    EXPECT_FALSE(set->add(nullptr));

    // Creates the parameter from the store's record and adds it in one step; without a record
    // nothing is created, for stored and virtual ids alike.
    EXPECT_TRUE(set->addParameterById(PId(10, 4, false)));
    EXPECT_TRUE(set->findParameter(PId(10, 4, false)));
    EXPECT_FALSE(set->addParameterById(PId(0x7FFFF0, 1, false)));
    EXPECT_FALSE(set->addParameterById(PId(0x7FFFF0, 1, true)));
    EXPECT_EQ(set->createParameter(0x7FFFF0, 1), nullptr);

    // A set that no shared pointer owns.
    Kivo::ParameterSet unowned;
    // This set lives on the stack, so its store has to be filled by hand here instead of through
    // create, which hands out a shared pointer.
    unowned.store().setSource(nullptr);
    Kivo::Store::NapiTable::create(unowned.store(), Kivo::Napis::vosk2NapiTable());
    const auto parameter = parameterOf(unowned, 10, 1);
    // Both calls need a shared pointer to the set itself, and the standard library throws
    // bad_weak_ptr when no shared pointer owns the object. The empty list afterwards shows that
    // add fails before it keeps the parameter.
    EXPECT_THROW(unowned.add(parameter), std::bad_weak_ptr);
    EXPECT_THROW(unowned.buildTree(true), std::bad_weak_ptr);
    EXPECT_TRUE(unowned.parameters().empty());
}

TEST(ParameterSet, NestedFinalisersFinaliseOnce)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->addParameterById(PId(10, 1, false)));
    QSignalSpy finalised(set.get(), &ParameterSet::finalised);
    {
        Util::UniqueUpdater outer = set->uniqueFinaliser();
        {
            // The outer finaliser already holds the flag, so this one gets nothing and does not
            // finalise when its scope ends.
            Util::UniqueUpdater inner = set->uniqueFinaliser();
            EXPECT_FALSE(inner.ownsFlag());
            set->finalise(); // suppressed
        }
        // The move passes the duty on. The new object is destroyed first at the end of this block
        // and finalises; the emptied one must not do so again, hence a count of 1 and not 2 after
        // the block.
        Util::UniqueUpdater moved = std::move(outer);
        EXPECT_EQ(finalised.count(), 0);
    }
    EXPECT_EQ(finalised.count(), 1);
    // With no finaliser alive a direct call goes through again, and it signals even though nothing
    // has changed in between.
    set->finalise();
    EXPECT_EQ(finalised.count(), 2);
}

TEST(ParameterSet, StateChangedOnlyOnAChange)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    const auto parameter = parameterOf(*set, 10, 1);
    ASSERT_TRUE(set->add(parameter));
    set->finalise();
    QSignalSpy changed(set.get(), &ParameterSet::stateChanged);
    // Later values are compared with what finalise leaves behind, not with a fixed number.
    const uint32_t clean = set->state();

    // Forces bit 1 although no parameter was edited.
    set->setModified(true);
    EXPECT_EQ(set->state(), clean | 1u);
    EXPECT_EQ(changed.count(), 1);
    // Neither the repeated flag nor a fresh computation may signal. The forced bit has to survive
    // updateState, or the count would rise to 2.
    set->setModified(true);
    set->updateState();
    EXPECT_EQ(changed.count(), 1);
    set->finalise(); // clears the forced bit
    EXPECT_EQ(set->state(), clean);
    EXPECT_EQ(changed.count(), 2);

    // A parameter that turns invalid is tracked through its change signal.
    parameter->validation = Kivo::Validity::NotFound;
    // Validating changes the parameter only. The set notices when the change signal below is
    // emitted, and then sets bit 2 and lists the parameter as invalid.
    parameter->validate(nullptr);
    parameter->emitDataChanged({{Kivo::ParameterPropertyRole(1), QVariant(1)}});
    EXPECT_EQ(set->state() & 2u, 2u);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(set->invalidParameters().contains(parameter.get()));
    set->setStateFlag(2); // already set
    EXPECT_EQ(changed.count(), 3);
    // This was the only invalid parameter, so bit 2 goes once the state is computed again.
    set->removeParameter(parameter);
    set->updateState();
    EXPECT_EQ(set->state() & 2u, 0u);
}

TEST(ParameterSet, NapiQueriesReadTheStoreTable)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    // An exact query wants the listed version itself: 11 is listed at 3, so asking for 2 fails
    // although 3 is higher. A name without a version is found by the name alone.
    EXPECT_TRUE(set->supportsNAPI(napi(11, 3)));
    EXPECT_FALSE(set->supportsNAPI(napi(11, 2)));
    EXPECT_TRUE(set->supportsNAPI(NapiName(15)));
    EXPECT_TRUE(set->supportsMinimumNAPI(NapiName(7), 5)); // equal to the listed version
    // Here the listed version is a lower limit to compare with: 7 is listed at 5, so a minimum of
    // 5 holds and 6 does not.
    EXPECT_FALSE(set->supportsMinimumNAPI(NapiName(7), 6));
    EXPECT_TRUE(set->supportsNapi13());
    EXPECT_EQ(set->napiVersions(NapiName(1)), std::vector<uint8_t>{3});

    const std::shared_ptr<ParameterSet> empty = ParameterSet::createEmpty();
    EXPECT_EQ(empty->napiTable(), NapiTableData());
    EXPECT_TRUE(empty->napiTableBytes().isEmpty());
    EXPECT_FALSE(empty->supportsNAPI(NapiName(1)));
    // Even a minimum of 0 fails, because the name has to be listed at all.
    EXPECT_FALSE(empty->supportsMinimumNAPI(NapiName(1), 0));
    EXPECT_TRUE(empty->napiVersions(NapiName(1)).empty());
    empty->refreshNapiVectors();
    EXPECT_TRUE(empty->napiVectors().empty());
}

TEST(ParameterSet, SortPutsStoredIdsFirstEachByPId)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    // Takes the first virtual record the store offers, so the test does not rest on a fixed
    // virtual id.
    const auto derived = std::find_if(set->store().metaParameters.begin(), set->store().metaParameters.end(),
                                      [](const auto& m) { return m->isVirtual(); });
    ASSERT_NE(derived, set->store().metaParameters.end());
    const uint32_t virtualId = (*derived)->virtualBaseId();
    // Kinds, ids and prefixes are all out of order here, so each part of the sort has something to
    // do.
    const std::vector<PId> added = {PId(virtualId, 2, true), PId(30, 1, false), PId(10, 3, false),
                                    PId(virtualId, 1, true), PId(10, 1, false)};
    for (PId id : added) {
        auto parameter = parameterOf(*set, id.baseId(), id.prefix(), id.isVirtual());
        ASSERT_TRUE(parameter && set->add(parameter)) << id.baseId();
    }
    set->sortParameters();
    std::vector<PId> order;
    for (const auto& parameter : set->parameters())
        order.push_back(parameter->pid());
    // Stored parameters come first, by base id and then by prefix: 10 at 1, 10 at 3, 30 at 1. The
    // virtual ones follow with prefix 1 before 2, although they were added as 2 and then 1.
    EXPECT_EQ(order, (std::vector<PId>{PId(10, 1, false), PId(10, 3, false), PId(30, 1, false),
                                       PId(virtualId, 1, true), PId(virtualId, 2, true)}));
    // Moving the parameters must not upset the lookup: each id still leads to its own parameter.
    for (PId id : added)
        EXPECT_EQ(set->findParameter(id)->pid(), id);
}

TEST(ParameterSet, WrittenValuesFromAnotherThreadArriveQueued)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    const auto parameter = parameterOf(*set, 10, 1);
    ASSERT_TRUE(set->add(parameter));
    parameter->setWordValue(Kivo::ScalarValue::fromRaw(5));
    set->finalise();

    std::thread engine([&] {
        // The vector is a temporary that is gone when the thread ends, so the queued delivery
        // cannot refer to it. The entry for 99 matches no parameter of the set and must not
        // disturb the one for 10.
        set->parametersWritten(std::vector<Kivo::ScalarParameterValue>{{PId(10, 1, false), 7}, {PId(99, 1, false), 1}});
    });
    engine.join();
    EXPECT_NE(parameter->writtenWordValue(), Kivo::ScalarValue::fromRaw(7)); // not before the event loop runs
    QCoreApplication::processEvents();
    EXPECT_EQ(parameter->writtenWordValue(), Kivo::ScalarValue::fromRaw(7));
}

TEST(ParameterSet, TheTreeIsBuiltWithItsParameters)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->addParameterById(PId(10, 1, false))); // a drive function's
    KivoSql::UserNavigationFunction drive;
    drive.id = 7;
    drive.prefix = 1;
    // The function has prefix 1 like the parameter. The profile has to be in the table before the
    // tree is built, since the drive function comes from there.
    set->userNavManager().userProfileTable().insertProfile(0, {1, 0, {drive}});
    EXPECT_EQ(set->treeSource(), nullptr);
    EXPECT_TRUE(set->buildTree(true));
    const std::shared_ptr<Kivo::TreeSource> first = set->treeSource();
    ASSERT_TRUE(first && first->root());
    EXPECT_EQ(first->parameterSet(), set);
    Kivo::TreeNodeSource* node = Kivo::TreeNodeSource::find(first->root(), 10, false);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->parameter(), set->parameters().front());

    // A parameter added later takes its place beside it.
    EXPECT_TRUE(set->addParameter(parameterOf(*set, 10, 2), node->parent()));
    // The call got the parent of the first node, so that parent now holds both parameters.
    EXPECT_EQ(node->parent()->childCount(), 2u);

    // With false the tree is built without parameters. It is a new object: whoever holds the
    // earlier tree source keeps the old tree, as the pointer in this test does, and has to fetch
    // the new one from the set.
    EXPECT_TRUE(set->buildTree(false));
    EXPECT_NE(set->treeSource(), first);
    std::vector<std::shared_ptr<Kivo::Parameter>> placed;
    set->treeSource()->root()->parameters(placed);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(set->treeSource()->root()->childCount(), 2u); // home and the chair log
}

TEST(ParameterSet, NewHandleNeverRepeatsAcrossThreads)
{
    constexpr int perThread = 20000;
    std::vector<uint32_t> a;
    std::vector<uint32_t> b;
    // Reserving up front keeps reallocation out of the loops, so the two threads call newHandle in
    // quick succession.
    a.reserve(perThread);
    b.reserve(perThread);
    std::thread other([&b] {
        for (int i = 0; i < perThread; ++i)
            b.push_back(Kivo::newHandle());
    });
    for (int i = 0; i < perThread; ++i)
        a.push_back(Kivo::newHandle());
    other.join();
    // A set drops duplicates, so its size reaches 2 * 20000 = 40000 only if no handle was given
    // out twice, within a thread or across the two.
    std::set<uint32_t> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    EXPECT_EQ(all.size(), size_t(2 * perThread));
    // Within one thread the handles rise, even while another thread takes some in between.
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
    // Zero is not handed out.
    EXPECT_GE(*all.begin(), 1u);
}

TEST(ParameterSet, FindParameterFromTheGuiThreadWhileTheEngineEditsTheSet)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    const auto steady = parameterOf(*set, 10, 1);
    ASSERT_TRUE(set->add(steady));
    // Atomic, because both threads use these two without a lock.
    std::atomic<bool> done{false};
    std::atomic<int> lookups{0};
    std::thread gui([&] {
        while (!done.load()) {
            EXPECT_EQ(set->findParameter(PId(10, 1, false)), steady);
            set->findParameter(PId(10, 2, false)); // there or not, never torn
            lookups.fetch_add(1);
        }
    });
    // The engine adds and removes parameters while the reader runs.
    for (int round = 0; round < 200 || lookups.load() < 50; ++round) {
        // The loop makes at least 200 rounds and goes on until the reader has done 50 lookups, so
        // a reader that starts late still meets edits. The parameter has prefix 2 and must not
        // disturb the lookup at prefix 1.
        auto churn = parameterOf(*set, 10, 2);
        set->add(churn);
        // Rearranges the list that the reader is searching. Unless the two exclude each other, the
        // steady parameter could be missed for a moment.
        set->sortParameters();
        set->removeAndForget(churn);
    }
    // Has to come before the join, or the reader would loop for good.
    done = true;
    gui.join();
    EXPECT_EQ(set->parameters().size(), 1u);
}

TEST(ParameterSet, ProfileAndNameLookupsWalkTheParameters)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    // Searches by profile because the queries below depend on the profile and the prefix, not on a
    // certain base id.
    const auto ofProfile = [&set](uint32_t profileId) -> std::shared_ptr<Kivo::Store::MetaParameter> {
        for (const auto& meta : set->store().metaParameters) {
            if (meta->definition().profileId == profileId && !meta->isVirtual())
                return meta;
        }
        return nullptr;
    };
    const auto primary = ofProfile(868257);
    const auto controlIo = ofProfile(417990);
    ASSERT_TRUE(primary && controlIo);
    EXPECT_FALSE(set->hasMetaProfile868257AtPrefix3());
    // Prefixes 2 and 78 lie one below what the queries accept, 3 and 79 to 86, so both answers
    // stay false although the profiles are present.
    ASSERT_TRUE(set->add(KivoTest::makeTestParameter(primary, 2)));
    ASSERT_TRUE(set->add(KivoTest::makeTestParameter(controlIo, 78)));
    EXPECT_FALSE(set->hasMetaProfile868257AtPrefix3());
    EXPECT_FALSE(set->hasMetaProfile417990AtPrefix79To86());
    ASSERT_TRUE(set->add(KivoTest::makeTestParameter(primary, 3)));
    // 86 is the upper end of the range and still counts.
    ASSERT_TRUE(set->add(KivoTest::makeTestParameter(controlIo, 86)));
    EXPECT_TRUE(set->hasMetaProfile868257AtPrefix3());
    EXPECT_TRUE(set->hasMetaProfile417990AtPrefix79To86());

    // The name and the NAPI table live in the new blobs, else the old ones
    // (which only the first core version, a store before version 3, holds).
    const std::shared_ptr<ParameterSet> older = ParameterSet::create(Kivo::Napis::vosk1NapiTable());
    ASSERT_TRUE(older);
    // Neither name blob has been added yet, so the name is empty and no table parameter can be
    // named.
    EXPECT_EQ(older->systemName(), QString());
    EXPECT_EQ(older->napiTableParameterId(), std::nullopt);
    ASSERT_TRUE(older->addParameterById(PId(0x3FF080, 1, false)));
    older->findParameter(PId(0x3FF080, 1, false))->setBlobValue(QByteArrayLiteral("Chair B"));
    EXPECT_EQ(older->systemName(), QStringLiteral("Chair B"));
    // The id follows from the blobs that are present. The table parameter itself was not added, so
    // having an id here does not mean that findParameter would find it.
    EXPECT_EQ(older->napiTableParameterId(), PId(0x3FF082, 1, false));
    // The old name blob is still in the set; the new one takes precedence over it for both
    // answers.
    ASSERT_TRUE(older->addParameterById(PId(0x800001, 1, false)));
    older->findParameter(PId(0x800001, 1, false))->setBlobValue(QByteArray("Stuhl \xc3\xa4"));
    EXPECT_EQ(older->systemName(), QString::fromUtf8("Stuhl \xc3\xa4"));
    EXPECT_EQ(older->napiTableParameterId(), PId(0x800006, 1, false));
    // The current core version has no old name blob.
    EXPECT_FALSE(set->addParameterById(PId(0x3FF080, 1, false)));
}

TEST(ParameterSet, ModifiedParametersKeepTheOrderTheyChangedIn)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    const auto first = parameterOf(*set, 10, 1);
    const auto second = parameterOf(*set, 10, 2);
    const auto third = parameterOf(*set, 10, 3);
    for (const auto& parameter : {first, second, third}) {
        ASSERT_TRUE(set->add(parameter));
        parameter->setWordValue(Kivo::ScalarValue::fromRaw(1));
    }
    set->finalise();
    // Makes the values of 1 the saved ones, so that setting 2 below counts as an edit.
    set->markAllSaved();
    ASSERT_TRUE(set->modifiedParameters().empty());
    // This order differs from both the order of adding and the order of ids, so only a list kept
    // in order of change can match.
    for (const auto& parameter : {third, first, second})
        parameter->setWordValue(Kivo::ScalarValue::fromRaw(2));
    EXPECT_EQ(set->modifiedParameters().inOrder(),
              (std::vector<std::shared_ptr<Kivo::Parameter>>{third, first, second}));
    EXPECT_EQ(set->state() & 1u, 1u);
    // One modified parameter among the ids is enough, and 99, which the set does not hold, is
    // passed over.
    EXPECT_TRUE(set->anyParameterModified({PId(99, 1, false), PId(10, 3, false)}));
    EXPECT_FALSE(set->anyParameterModified({PId(99, 1, false)}));
    set->markAllSaved();
    EXPECT_TRUE(set->modifiedParameters().empty());
    EXPECT_EQ(set->state() & 1u, 0u);
}

TEST(ParameterSet, TheLockedStoreHoldsTheSetsMutex)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->addParameterById(PId(10, 1, false)));
    // The attempt needs a second thread: the mutex lets the thread that already holds it in again,
    // as the findParameter call below shows, so a try from this thread would prove nothing. A lock
    // that was gained is released at once, otherwise it would stay held after the thread ended.
    const auto tryFromAnotherThread = [&set] {
        bool locked = false;
        std::thread other([&] {
            locked = set->mutex().try_lock();
            if (locked)
                set->mutex().unlock();
        });
        other.join();
        return locked;
    };
    {
        // The lock lasts as long as this object, that is to the end of the block. Keep such an
        // access short, since other threads that need the mutex wait for it.
        LockedAccess<Kivo::Store::MetaDataStore> store = set->lockedStore();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->table);
        EXPECT_FALSE(tryFromAnotherThread());
        EXPECT_TRUE(set->findParameter(PId(10, 1, false))); // the same thread goes on
    }
    EXPECT_TRUE(tryFromAnotherThread());

    // The type number is read from the parameter's own metadata, so the query is sure to have a
    // match.
    const std::vector<std::shared_ptr<Kivo::Parameter>> ofType =
        set->parametersOfType(int32_t(set->findParameter(PId(10, 1, false))->metaData().dataType));
    EXPECT_EQ(ofType, std::vector<std::shared_ptr<Kivo::Parameter>>{set->findParameter(PId(10, 1, false))});
    EXPECT_TRUE(set->parametersOfType(Enums::DataType_Blob).empty());
}
