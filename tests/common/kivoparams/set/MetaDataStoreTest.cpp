/*
 * Follows the records of a MetaDataStore through their lives. Creating a table fills the store
 * with vectors, the NAPIs they list and the definitions those NAPIs require; removal runs the same
 * way, so a NAPI goes with its last vector and a definition with its last NAPI, and parameters
 * left behind receive an empty definition. Further tests cover lookup and sorting, clones, profile
 * records that go with their last instance, and definitions that stores share until a record edits
 * its own copy.
 */
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaDataNotFoundException.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Kivo::Store;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiTableData;
using VectorValue = KivoComms::Blobs::NapiVector;
using KivoTest::napi;
using KivoTest::tableOf;

namespace {

// Finds a record by the NAPI data it stands for. Null means that the store lists no such record,
// which is how the tests see that a NAPI has gone.
std::shared_ptr<Napi> napiRecord(const MetaDataStore& store, NapiData value)
{
    const auto it = std::find_if(store.napis.begin(), store.napis.end(),
                                 [value](const std::shared_ptr<Napi>& n) { return n == value; });
    return it == store.napis.end() ? nullptr : *it;
}

// A definition of the NAPI that no other NAPI of the store requires, and
// one that another NAPI requires too.
std::shared_ptr<MetaParameter> onlyOf(const std::shared_ptr<Napi>& record, bool shared)
{
    // The first match is returned, or null if the NAPI has none of the wanted kind, so callers
    // have to check the result.
    for (const std::shared_ptr<MetaParameter>& meta : record->metaParameters) {
        if ((meta->napis.size() > 1) == shared)
            return meta;
    }
    return nullptr;
}

bool inStore(const MetaDataStore& store, const std::shared_ptr<MetaParameter>& meta)
{
    // Compares pointers, so a new record with an equal definition does not pass for the old one.
    return std::find(store.metaParameters.begin(), store.metaParameters.end(), meta) != store.metaParameters.end();
}

} // namespace

TEST(MetaDataStore, EqualVectorsShareOneRecordAndDuplicatesGoOneByOne)
{
    MetaDataStore store;
    // The first two vectors list the same NAPIs in a different order and the third stands alone,
    // which gives three entries but only two records.
    const std::shared_ptr<NapiTable> table =
        NapiTable::create(store, tableOf({{napi(1, 1), napi(8, 1)}, {napi(8, 1), napi(1, 1)}, {napi(13, 1)}}));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->vectors.size(), 3u);
    // Both entries hold the same pointer, so the order of the NAPIs does not make a second record.
    EXPECT_EQ(table->vectors[0], table->vectors[1]);
    EXPECT_EQ(store.vectors.size(), 2u);
    EXPECT_TRUE(table->vectors[0] == (VectorValue{napi(8, 1), napi(1, 1)}));
    EXPECT_FALSE(table->vectors[0] == (VectorValue{napi(8, 1), napi(1, 1), napi(1, 1)})); // repetitions count
    EXPECT_EQ(NapiTable::create(store, tableOf({})), nullptr); // a store takes one table

    // One of two entries of a record goes: the record and its NAPIs stay.
    table->removeVectorAt(1);
    EXPECT_EQ(store.vectors.size(), 2u);
    EXPECT_TRUE(napiRecord(store, napi(1, 1)));
    // The insertion brings back a second entry with the same content, making three; removing
    // duplicates leaves the first of them and {13}, so two remain.
    table->insertVector(0, {napi(1, 1), napi(8, 1)});
    table->removeDuplicateVectors();
    ASSERT_EQ(table->vectors.size(), 2u);
    EXPECT_TRUE(table->vectors[0] == (VectorValue{napi(1, 1), napi(8, 1)}));
    EXPECT_TRUE(table->vectors[1] == VectorValue{napi(13, 1)});
    EXPECT_EQ(table->toNapiTableData(), tableOf({{napi(1, 1), napi(8, 1)}, {napi(13, 1)}}));
    table->removeVectorAt(7); // out of range: nothing
    // Two vectors go and the result is still 0, so it is no count of removed entries.
    EXPECT_EQ(table->remove_all(), 0u);
    // Emptying the table has to reach all three levels: vectors, their NAPIs and the definitions.
    EXPECT_TRUE(store.vectors.empty());
    EXPECT_TRUE(store.napis.empty());
    EXPECT_TRUE(store.metaParameters.empty());
}

TEST(MetaDataStore, RemovingTheLastVectorOfANapiCascadesToItsParameters)
{
    // Replaces the process-wide default, so a QLocale built without arguments does not depend on
    // the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MetaDataStore store;
    // NAPI 5 is in both vectors, NAPI 1 only in the first. Removing the first must therefore drop
    // 1 and keep 5.
    const std::shared_ptr<NapiTable> table =
        NapiTable::create(store, tableOf({{napi(1, 1), napi(5, 1)}, {napi(5, 1), napi(9, 1)}}));
    ASSERT_TRUE(table);
    const std::shared_ptr<Napi> core = napiRecord(store, napi(1, 1));
    const std::shared_ptr<Napi> tuning = napiRecord(store, napi(5, 1));
    ASSERT_TRUE(core && tuning);
    EXPECT_EQ(tuning->vectors.size(), 2u);
    // The definition must belong to NAPI 1 alone: one that NAPI 5 or 9 also requires would outlive
    // the first removal.
    const std::shared_ptr<MetaParameter> coreOnly = onlyOf(core, false);
    ASSERT_TRUE(coreOnly);
    const std::shared_ptr<MetaParameter> tuningMeta = tuning->metaParameters.front();
    // One parameter is tied to a definition that goes and one to a definition that stays.
    // Registering them as instances lets the test see what the removal does to each.
    auto goes = KivoTest::makeTestParameter(coreOnly, 1);
    auto stays = KivoTest::makeTestParameter(tuningMeta, 1);
    coreOnly->addInstance(goes);
    tuningMeta->addInstance(stays);

    table->removeVectorAt(0);
    EXPECT_FALSE(napiRecord(store, napi(1, 1)));
    EXPECT_TRUE(napiRecord(store, napi(5, 1))); // the other vector lists it
    // This record was fetched before the removal, so its own list of vectors must have shrunk from
    // two to one.
    EXPECT_EQ(tuning->vectors.size(), 1u);
    EXPECT_FALSE(inStore(store, coreOnly));
    EXPECT_TRUE(inStore(store, tuningMeta));
    EXPECT_EQ(stays->metaParameter(), tuningMeta);
    // A parameter whose definition goes is left with an empty record and not with null, so its
    // metadata can still be read, with access level 16 and a resolution and scaler of 1.
    ASSERT_NE(goes->metaParameter(), coreOnly);
    EXPECT_TRUE(goes->metaParameter()->isEmpty());
    EXPECT_EQ(goes->metaData().editableAccessLevel, 16);
    EXPECT_DOUBLE_EQ(goes->metaData().resolution, 1.0);
    EXPECT_DOUBLE_EQ(goes->metaData().scaler, 1.0);
    EXPECT_FALSE(findMetaParameter(&store, Kivo::PId(coreOnly->id(), 1, false)));

    // The remaining vector has moved up to index 0. With it goes the last NAPI that required the
    // definition of the second parameter.
    table->removeVectorAt(0);
    EXPECT_TRUE(store.napis.empty());
    EXPECT_TRUE(stays->metaParameter()->isEmpty());
}

TEST(MetaDataStore, SetNapiVersionAddsTheNewVersionBeforeTheOldGoes)
{
    MetaDataStore store;
    const std::shared_ptr<NapiTable> table = NapiTable::create(store, tableOf({{napi(1, 1), napi(9, 1)}}));
    ASSERT_TRUE(table);
    const std::shared_ptr<NapiVector> vector = table->vectors.front();
    const std::shared_ptr<Napi> old = napiRecord(store, napi(1, 1));
    const std::size_t before = store.metaParameters.size();

    // Both refusals must leave the store as it was, which the unchanged number of definitions
    // confirms.
    EXPECT_FALSE(vector->setNapiVersion(KivoComms::Blobs::NapiName(1), 1)); // the version it has
    EXPECT_FALSE(vector->setNapiVersion(KivoComms::Blobs::NapiName(4), 2)); // a name it does not list
    EXPECT_EQ(store.metaParameters.size(), before);

    // The definitions both versions bring keep their records and parameters.
    std::vector<std::shared_ptr<MetaParameter>> common;
    // Lists the stored ids of version 3 only, which is why the loop below passes over virtual
    // definitions.
    const std::vector<int32_t> newIds = store.source().storedParameterIds(1, 3);
    for (const std::shared_ptr<MetaParameter>& meta : old->metaParameters) {
        if (!meta->isVirtual() && std::count(newIds.begin(), newIds.end(), int32_t(meta->id())))
            common.push_back(meta);
    }
    ASSERT_FALSE(common.empty());
    // This parameter would show it if a common definition were dropped and made again: it would no
    // longer point to the same record.
    auto kept = KivoTest::makeTestParameter(common.front(), 1);
    common.front()->addInstance(kept);

    // The new version has to be added before the old one is removed. In the other order a
    // definition that only this NAPI requires would lose its last NAPI for a moment, and its
    // record would go, leaving the parameter an empty one.
    EXPECT_TRUE(vector->setNapiVersion(KivoComms::Blobs::NapiName(1), 3));
    EXPECT_EQ(vector->toNapiVector(), (VectorValue{napi(1, 3), napi(9, 1)}));
    EXPECT_FALSE(napiRecord(store, napi(1, 1)));
    for (const std::shared_ptr<MetaParameter>& meta : common)
        EXPECT_TRUE(inStore(store, meta)) << meta->id();
    EXPECT_EQ(kept->metaParameter(), common.front());
}

TEST(MetaDataStore, AMissingDefinitionThrowsWithItsIdAndKind)
{
    KivoQDX& qdx = KivoTest::sampleQdx();
    struct Case
    {
        bool isVirtual;
    };
    // Stored and virtual definitions come from separate lists, so a gap is tried in each.
    for (const Case c : {Case{false}, Case{true}}) {
        // The sample's lists without the first id that NAPI 7 v5 names.
        const std::vector<int32_t> ids = c.isVirtual ? qdx.derivedParameterIds(7, 5) : qdx.storedParameterIds(7, 5);
        ASSERT_FALSE(ids.empty());
        Kivo::ParameterDefinitions stored;
        Kivo::ParameterDefinitions derived;
        KivoTest::cachedDefinitionsWithout(uint32_t(ids.front()), c.isVirtual, stored, derived);
        // Declared before the store, which keeps to this source by pointer, so it is destroyed
        // after the store.
        const MetaDataSource source(qdx, stored, derived);
        MetaDataStore store(&source);
        try {
            // NAPI 1 comes first and can be added; the gap is met only with the second vector.
            NapiTable::create(store, tableOf({{napi(1, 1)}, {napi(7, 5)}}));
            ADD_FAILURE() << "no exception";
        } catch (const MetaDataNotFoundException& e) {
            EXPECT_EQ(e.id, ids.front());
            EXPECT_EQ(e.isVirtual, c.isVirtual);
            EXPECT_STREQ(e.what(), "Parameter metadata not found.");
        }
        EXPECT_TRUE(napiRecord(store, napi(7, 5))); // what was appended stays
    }
}

TEST(MetaDataStore, MetaParametersAreSortedAndFoundByIdOrVirtualBaseId)
{
    MetaDataStore store;
    ASSERT_TRUE(NapiTable::create(store, tableOf({{napi(1, 3), napi(7, 5), napi(11, 3)}})));
    // Marks the border between two runs: stored definitions sorted by id, then virtual ones sorted
    // by virtual base id. It ends the first range and begins the second in the checks below.
    const auto firstVirtual = std::find_if(store.metaParameters.begin(), store.metaParameters.end(),
                                           [](const std::shared_ptr<MetaParameter>& m) { return m->isVirtual(); });
    ASSERT_NE(firstVirtual, store.metaParameters.end());
    // No stored definition may follow the first virtual one; otherwise the two order checks would
    // not cover two clean runs.
    EXPECT_TRUE(std::none_of(firstVirtual, store.metaParameters.end(),
                             [](const std::shared_ptr<MetaParameter>& m) { return !m->isVirtual(); }));
    EXPECT_TRUE(std::is_sorted(store.metaParameters.begin(), firstVirtual,
                               [](const auto& a, const auto& b) { return a->id() < b->id(); }));
    EXPECT_TRUE(std::is_sorted(firstVirtual, store.metaParameters.end(),
                               [](const auto& a, const auto& b) { return a->virtualBaseId() < b->virtualBaseId(); }));

    for (const std::shared_ptr<MetaParameter>& meta : store.metaParameters) {
        const Kivo::PId id(meta->baseId(), 4, meta->isVirtual()); // the prefix is not consulted
        EXPECT_EQ(store.findMetaParameter(id), meta) << meta->baseId();
        // A record passes the lookup on to its store, so any record can be asked for any other.
        // The last check of this test shows the other side: a record without a store does not find
        // even itself.
        EXPECT_EQ(meta->findMetaParameter(id), meta);
    }
    // A record appended behind the store's back is found too; the first of two wins.
    const std::shared_ptr<MetaParameter> front = store.metaParameters.front();
    // Pushed straight into the public list, out of sorted order and with the id of the first
    // record, so two records now answer to one id.
    store.metaParameters.push_back(std::make_shared<MetaParameter>(&store, front->definition()));
    EXPECT_EQ(store.findMetaParameter(Kivo::PId(front->id(), 1, false)), front);
    // The local pointer keeps the erased record alive, so its id can still be read in the next
    // check. The lookup must now give the appended record.
    store.eraseMetaParameter(front.get());
    EXPECT_EQ(store.findMetaParameter(Kivo::PId(front->id(), 1, false)), store.metaParameters.back());
    EXPECT_FALSE(store.findMetaParameter(Kivo::PId(0xFFFFF0, 1, false)));
    EXPECT_FALSE(MetaParameter::fromDefinition(front->definition())->findMetaParameter(Kivo::PId(front->id(), 1, false)));
}

TEST(MetaDataStore, ACloneIsEditedWithoutTouchingTheOriginal)
{
    MetaDataStore store;
    ASSERT_TRUE(NapiTable::create(store, tableOf({{napi(1, 1), napi(9, 1)}, {napi(13, 1)}})));
    const std::unique_ptr<MetaDataStore> copy = store.clone();
    ASSERT_TRUE(copy->table);
    EXPECT_EQ(copy->table->toNapiTableData(), store.table->toNapiTableData());
    EXPECT_EQ(copy->metaParameters.size(), store.metaParameters.size());
    // The clone has records of its own, and each must point back to the clone's store; the next
    // check tests that on the first record.
    EXPECT_NE(copy->metaParameters.front(), store.metaParameters.front());
    EXPECT_EQ(copy->metaParameters.front()->store, copy.get());

    copy->table->remove_all();
    EXPECT_TRUE(copy->metaParameters.empty());
    // Emptying the clone leaves the original with its two vectors and its three NAPIs 1, 9 and 13.
    EXPECT_EQ(store.table->vectors.size(), 2u);
    EXPECT_EQ(store.napis.size(), 3u);
}

TEST(MetaDataStore, MetaProfilesGoWithTheirLastParameter)
{
    MetaDataStore store;
    ASSERT_TRUE(NapiTable::create(store, tableOf({{napi(1, 1)}})));
    const std::shared_ptr<MetaParameter> meta = store.metaParameters.front();
    auto first = KivoTest::makeTestParameter(meta, 2);
    auto second = KivoTest::makeTestParameter(meta, 2);
    auto elsewhere = KivoTest::makeTestParameter(meta, 3);
    // Finds or creates the record for the parameter's profile and prefix, but does not add the
    // parameter; that is a separate step.
    const std::shared_ptr<MetaProfile> profile = MetaProfile::forParameter(store, first);
    profile->addInstance(first);
    EXPECT_EQ(MetaProfile::forParameter(store, second), profile);
    profile->addInstance(second);
    EXPECT_NE(MetaProfile::forParameter(store, elsewhere), profile); // another prefix
    EXPECT_EQ(profile->profileId, meta->definition().profileId);
    EXPECT_EQ(profile->prefix, 2);
    // The lookup for prefix 3 created a second record although no instance was added to it.
    EXPECT_EQ(store.metaProfiles.size(), 2u);

    // The second parameter still holds the profile record, so the first removal changes nothing in
    // the store.
    profile->removeInstance(first.get());
    EXPECT_EQ(store.metaProfiles.size(), 2u);
    profile->removeInstance(second.get());
    // The record left is the one for prefix 3: a record goes when its last instance is removed,
    // not for having had none.
    EXPECT_EQ(store.metaProfiles.size(), 1u);
    // The local variable still holds the old record, so its address cannot be reused and different
    // pointers do mean a new record.
    EXPECT_NE(MetaProfile::forParameter(store, second), profile); // a fresh record
}

// The records of one definition share one item list, whichever set holds
// them; a definition with other items (another metadata source) must never
// be handed that list, nor a record whose definition changed keep it.
TEST(MetaDataStore, RecordsOfOneDefinitionShareItsItemsAndOtherItemsAreNeverShared)
{
    const auto option = [](uint32_t value, const char* label) {
        Kivo::EnumItem item;
        item.value = value;
        item.label = QString::fromLatin1(label);
        return item;
    };
    Kivo::ParameterDefinition definition;
    definition.id = 0x7FFF01;
    definition.enumItems = {option(0, "Off"), option(1, "On")};
    const std::shared_ptr<MetaParameter> first = MetaParameter::fromDefinition(definition);
    const std::shared_ptr<MetaParameter> second = MetaParameter::fromDefinition(definition);
    // Compares the pointers and not the items: both records must hold the very same list.
    EXPECT_EQ(first->sharedEnumItems(), second->sharedEnumItems());

    // Same id and number of items, only one label differs, so sharing by id or by size alone would
    // hand out the wrong list.
    Kivo::ParameterDefinition relabelled = definition;
    relabelled.enumItems[1].label = QStringLiteral("Enabled");
    const std::shared_ptr<MetaParameter> other = MetaParameter::fromDefinition(relabelled);
    ASSERT_EQ(other->sharedEnumItems()->size(), 2u);
    EXPECT_EQ(other->sharedEnumItems()->at(1).label, QStringLiteral("Enabled"));
    EXPECT_EQ(first->sharedEnumItems()->at(1).label, QStringLiteral("On"));
    // Asked again after the relabelled definition was seen, so that one must not have replaced the
    // first list.
    EXPECT_EQ(MetaParameter::fromDefinition(definition)->sharedEnumItems()->at(1).label, QStringLiteral("On"));

    // The edit gives this record a list of three, while the first record, which shared its list
    // until now, keeps two.
    second->editDefinition().enumItems.push_back(option(2, "Auto"));
    EXPECT_EQ(second->sharedEnumItems()->size(), 3u);
    EXPECT_EQ(first->sharedEnumItems()->size(), 2u);
}

// The stores of one source share its definitions; a record that edits its
// definition edits a copy of its own, seen by no other store, record or
// later store, and its enum items follow its copy.
TEST(MetaDataStore, AnEditedDefinitionStaysWithItsRecord)
{
    KivoTest::sampleQdx();
    const NapiTableData table = Kivo::Napis::vosk2NapiTable();
    MetaDataStore first;
    MetaDataStore second;
    ASSERT_TRUE(NapiTable::create(first, table));
    ASSERT_TRUE(NapiTable::create(second, table));
    // At least two items are needed so that one can be taken away below and the list still is not
    // empty.
    const auto withItems = std::find_if(first.metaParameters.begin(), first.metaParameters.end(),
                                        [](const auto& meta) { return meta->definition().enumItems.size() > 1; });
    ASSERT_NE(withItems, first.metaParameters.end());
    const std::shared_ptr<MetaParameter> edited = *withItems;
    const Kivo::PId key(edited->baseId(), 0, edited->isVirtual());
    const std::shared_ptr<MetaParameter> other = second.findMetaParameter(key);
    ASSERT_TRUE(other);
    ASSERT_NE(other, edited);
    // Compares addresses: the records differ from store to store, but the definition behind them
    // is one object.
    EXPECT_EQ(&other->definition(), &edited->definition()); // one definition, not a copy per store
    // A copy by value, since a reference would follow any change to the shared definition and then
    // be compared with itself.
    const Kivo::ParameterDefinition before = other->definition();
    const std::size_t items = before.enumItems.size();
    // Asks for the item list before the edit, so the later check shows that a list already handed
    // out is not kept.
    EXPECT_EQ(edited->sharedEnumItems()->size(), items);

    edited->editDefinition().profiled = !before.profiled;
    edited->editDefinition().enumItems.pop_back();
    edited->editDefinition().name = QStringLiteral("Edited here");

    EXPECT_EQ(edited->definition().profiled, !before.profiled);
    EXPECT_EQ(edited->sharedEnumItems()->size(), items - 1);
    // Created after the edit, so it would show a change that had reached the source's definitions.
    MetaDataStore later;
    ASSERT_TRUE(NapiTable::create(later, table));
    for (const std::shared_ptr<MetaParameter>& unchanged : {other, later.findMetaParameter(key)}) {
        ASSERT_TRUE(unchanged);
        EXPECT_EQ(unchanged->definition().profiled, before.profiled);
        EXPECT_EQ(unchanged->definition().name, before.name);
        EXPECT_EQ(unchanged->definition().enumItems.size(), items);
        EXPECT_EQ(unchanged->sharedEnumItems()->size(), items);
    }
    const std::unique_ptr<MetaDataStore> copy = first.clone();
    EXPECT_EQ(copy->findMetaParameter(key)->definition().name, before.name); // a clone reads the source again

    // The default record can be edited too, and the next one handed out must still be empty.
    const std::shared_ptr<MetaParameter> blank = defaultMetaParameter();
    blank->editDefinition().id = 77;
    EXPECT_TRUE(defaultMetaParameter()->isEmpty());
}

TEST(MetaDataStore, TheDefaultMetaParameterIsEmptyAndFresh)
{
    const std::shared_ptr<MetaParameter> meta = defaultMetaParameter();
    EXPECT_TRUE(meta->isEmpty());
    // The default record belongs to no store.
    EXPECT_EQ(meta->store, nullptr);
    EXPECT_EQ(meta->definition().editableAccessLevel, 16);
    EXPECT_DOUBLE_EQ(meta->definition().resolution, 1.0);
    EXPECT_DOUBLE_EQ(meta->definition().scaler, 1.0);
    // The first record is still held, so different pointers prove that each of the two calls made
    // its own.
    EXPECT_NE(defaultMetaParameter(), meta);
}

TEST(MetaDataStore, VectorsKnowTheirReleaseAndARetainedReleaseKeepsOnlyItsOwn)
{
    KivoTest::sampleQdx();
    MetaDataStore store;
    const NapiTableData vosk2 = Kivo::Napis::vosk2NapiTable();
    ASSERT_EQ(vosk2.vectors.size(), 2u);
    // The two vectors of the release stand between two copies of {13}, so retaining the release
    // has to remove entries on both sides.
    const std::shared_ptr<NapiTable> table =
        NapiTable::create(store, tableOf({{napi(13, 1)}, vosk2.vectors[0], vosk2.vectors[1], {napi(13, 1)}}));
    ASSERT_TRUE(table);
    // A vector that belongs to no known release gets 0; NAPI 13 alone is such a vector, though a
    // release vector lists it too.
    EXPECT_EQ(table->vectors[0]->marketReleaseId, 0);
    EXPECT_EQ(table->vectors[1]->marketReleaseId, 806410);
    EXPECT_EQ(table->vectors[2]->marketReleaseId, 806409);

    // Entries 0 and 3 go, and the two left must equal the original table in content and order.
    table->retainMarketRelease(QStringLiteral("6.2"));
    EXPECT_EQ(table->toNapiTableData(), vosk2);
    EXPECT_FALSE(napiRecord(store, napi(13, 1)) == nullptr); // 806409 lists it too
    // No vector left belongs to this release, so the table ends up empty and the removal empties
    // the store's NAPIs as well.
    table->retainMarketRelease(QStringLiteral("10.0"));
    EXPECT_TRUE(table->vectors.empty());
    EXPECT_TRUE(store.napis.empty());
}
