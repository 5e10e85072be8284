/*
 * Checks that filling a parameter set from a chair's stored values yields the right parameters,
 * and that a clone takes its values and written values from the right set. The fixture generates
 * records and a directory, a test edits them, and populated() feeds them to a newly created set,
 * so edits have to come before that call. Populate makes the parameters before it builds the tree,
 * and several tests look at what remains when it stops or reports failure. The clone tests start
 * from a populated set and vary the reference. The rest covers the row converters and the
 * navigation flags.
 */
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_UserNavigationFlag.h"
#include "KivoCommon/kivoparams/navigation/Purpose.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/ParameterRows.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/set/SetStateDump.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/sqlext/RulesFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using Kivo::ParameterSet;
using Kivo::PId;
using KivoComms::BlobParameter;
using KivoComms::ScalarParameter;
using namespace RulesFixtures;

namespace {

// Full ids, the form in which the records carry them, so they can be compared with a record's id
// directly; stored() turns them into a PId for a lookup in the set.
constexpr uint32_t userProfileTableFullId = 0x0180002A;
constexpr uint32_t rulesFullId = 0x01800008;
constexpr uint32_t ruleMetadataFullId = 0x01800009;
constexpr uint32_t programNameFullId = 0x01800001;

// The generated values of a chair, as records, with edits on top.
class Populate : public ::testing::Test
{
protected:
    // Tests that loop over cases call this again by hand, because it replaces the records and the
    // directory and so removes the edits of the case before.
    void SetUp() override { generate(1); }

    // More functions than one make the sample's profile-page derived
    // parameters (which share a NAPI with the drive functions) appear at
    // every function prefix, which the user profile table does not match.
    void generate(int functions)
    {
        KivoTest::sampleQdx();
        KivoTest::ChairValueOptions options;
        options.functions = functions;
        values = KivoTest::generateChairValues(table(), options);
        // The records are taken from the values once, here. Later edits of scalars or blobs do not
        // reach values, and the directory handed to populate still comes from values, so a test
        // that removes a stored object has to edit both.
        scalars = KivoTest::scalarRecords(values);
        blobs = KivoTest::blobRecords(values);
    }

    static const KivoComms::Blobs::NapiTableData& table() { return Kivo::Napis::vosk2NapiTable(); }

    // Overwrites the record with this id or appends one, so it adds no duplicate. Empty bytes
    // leave a record of length zero, which is a different input from the missing record that
    // dropBlob() produces.
    void setBlob(uint32_t fullId, const QByteArray& bytes)
    {
        const std::vector<uint8_t> data(bytes.cbegin(), bytes.cend());
        const auto it = std::find_if(blobs.begin(), blobs.end(), [&](const BlobParameter& b) { return b.id == fullId; });
        if (it == blobs.end())
            blobs.push_back({fullId, data});
        else
            it->data = data;
    }

    // Works like setBlob(): an existing record changes its value in place, and an id the generator
    // did not produce is appended at the end.
    void setScalar(uint32_t fullId, uint32_t value)
    {
        const auto it =
            std::find_if(scalars.begin(), scalars.end(), [&](const ScalarParameter& s) { return s.id == fullId; });
        if (it == scalars.end())
            scalars.push_back({fullId, value});
        else
            it->value = value;
    }

    // Removes the record itself, as if the chair had no such value; nothing happens when the id is
    // absent.
    void dropBlob(uint32_t fullId)
    {
        blobs.erase(std::remove_if(blobs.begin(), blobs.end(), [&](const BlobParameter& b) { return b.id == fullId; }),
                    blobs.end());
    }

    // Returns the set even when populate reports failure, so that a test can inspect what was
    // filled; null comes back only when create() gives no set, and then ok is left untouched. It
    // uses EXPECT because a GoogleTest ASSERT can't be used in a function that returns a value.
    std::shared_ptr<ParameterSet> populated(bool* ok = nullptr)
    {
        std::shared_ptr<ParameterSet> set = ParameterSet::create(table());
        EXPECT_TRUE(set);
        if (!set)
            return nullptr;
        const bool result = set->populate(scalars, blobs, values.directory, 3);
        if (ok)
            *ok = result;
        return set;
    }

    // Kept after the records are derived because populated() passes its directory along with them.
    KivoTest::ChairValues values;
    std::vector<ScalarParameter> scalars;
    std::vector<BlobParameter> blobs;
};

// The false asks for the stored parameter of that id rather than the virtual one. The result is
// null when the set has none, which callers use to test for absence.
std::shared_ptr<Kivo::Parameter> stored(const ParameterSet& set, uint32_t fullId)
{
    return set.findParameter(PId::fromFullId(fullId, false));
}

} // namespace

TEST_F(Populate, GeneratedChairGivesACompleteSavedSet)
{
    // Starts as the opposite of the expected result, so the check below also fails if populate's
    // answer is not passed on.
    bool ok = false;
    const std::shared_ptr<ParameterSet> set = populated(&ok);
    ASSERT_TRUE(set);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(set->isPopulated());
    EXPECT_TRUE(set->treeSource());
    EXPECT_EQ(set->savedCentralDirectory(), values.directory);
    // Masks out the lowest bit, so other state bits may be set without failing the test.
    EXPECT_EQ(set->state() & 1u, 0u) << "a freshly read set is not modified";
    // Every value arrived as its word, and every validated parameter was saved as it is.
    for (const ScalarParameter& record : scalars) {
        const std::shared_ptr<Kivo::Parameter> parameter = stored(*set, record.id);
        // A record that has no parameter in the set is passed over: this loop compares values and
        // does not demand a parameter for each record.
        if (!parameter)
            continue;
        EXPECT_EQ(parameter->wordValue().toUInt(), record.value) << record.id;
    }
    for (const std::shared_ptr<Kivo::Parameter>& parameter : set->parameters()) {
        // Unvalidated parameters are left out, since the rule that the written value equals the
        // current one is claimed for validated ones.
        if (parameter->isUnvalidated())
            continue;
        if (parameter->pid().isBlob())
            EXPECT_EQ(parameter->writtenBlobValue(), parameter->blobValue()) << parameter->pid().fullId();
        else
            EXPECT_EQ(parameter->writtenWordValue(), parameter->wordValue()) << parameter->pid().fullId();
    }
}

TEST_F(Populate, ValuesTheChairKeepsOrTheSetMakesNeverBecomeParameters)
{
    // Adds the records explicitly, so their absence from the set later shows that populate left
    // them out and not that the generator had none.
    for (uint32_t id : {800u, 801u, 802u})
        setScalar(PId::fullId(id, 1), 7);
    for (uint32_t id : {0x3FF082u, 0x800006u, 0x80002Fu, 0x800030u})
        setBlob(PId::fullId(id, 1), QByteArray("\x01\x02", 2));
    const std::shared_ptr<ParameterSet> set = populated();
    ASSERT_TRUE(set);
    // The lookup goes by base id, so a parameter made at a prefix other than 1 would be found as
    // well.
    for (uint32_t id : {800u, 801u, 802u, 0x3FF082u, 0x800006u, 0x80002Fu, 0x800030u}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(set->parametersForBaseId(id).empty());
    }
}

TEST_F(Populate, AnEmptyBlobIsAnEmptyValueNotANullOne)
{
    // QByteArray() is null, but setBlob() copies it into a vector, so the record just has no
    // bytes. Populate has to turn that into an empty, non-null array, because a null value has its
    // own meaning: the clone tests read a null written value as nothing written.
    setBlob(programNameFullId, QByteArray());
    const std::shared_ptr<ParameterSet> set = populated();
    ASSERT_TRUE(set);
    const std::shared_ptr<Kivo::Parameter> name = stored(*set, programNameFullId);
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->blobValue().isNull());
    EXPECT_TRUE(name->blobValue().isEmpty());
}

TEST_F(Populate, AScalarWithoutDefinitionFailsOnlyBesideTheProgramName)
{
    // Both cases add the same undefined scalar 4242 and expect the same log line and a populated
    // set; just the returned result differs, false with the program name and true without it.
    struct Case
    {
        const char* what;
        bool withName;
        bool ok;
    };
    for (const Case& c : {Case{"with the program name", true, false}, Case{"without it", false, true}}) {
        SCOPED_TRACE(c.what);
        // Brings back the generated records, so the name and the extra scalar of the first case do
        // not carry over into the second.
        SetUp();
        setScalar(PId::fullId(4242, 1), 1);
        if (c.withName)
            setBlob(programNameFullId, QByteArray("Chair"));
        else
            dropBlob(programNameFullId);
        // Created anew for each case and right before the populate, so the count of one belongs to
        // this fill alone.
        LogCapture log;
        // Preset to the wrong answer, so the comparison can't pass on a value that populate never
        // supplied.
        bool ok = !c.ok;
        const std::shared_ptr<ParameterSet> set = populated(&ok);
        ASSERT_TRUE(set);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(log.count(QStringLiteral("scalar metaparameter not found")), 1);
        EXPECT_TRUE(set->isPopulated());
    }
}

TEST_F(Populate, AStoreLackingAFunctionsNapiObjectIsIncomplete)
{
    // The first NAPI of the table with drive-function parameters: the chair
    // keeps their values in that NAPI's per-function object, which this
    // store lacks (its values and its directory entries are gone).
    const Kivo::Store::MetaDataSource& metadata = Kivo::Store::qdxSource();
    std::set<uint32_t> missing;
    // Names are masked to one byte, 0 to 255, so -1 can't be mistaken for one and stands for none
    // found yet.
    int32_t missingNapi = -1;
    for (const KivoComms::Blobs::NapiVector& vector : table().vectors) {
        for (const KivoComms::Blobs::NapiData& napi : vector) {
            // Leaves the inner loop only. The outer loop goes on, but each later vector stops at
            // its first entry, so missing keeps the ids of a single NAPI.
            if (missingNapi >= 0)
                break;
            // The low byte alone identifies the NAPI here; the directory entries are masked in the
            // same way further down, otherwise the two would not match.
            const auto name = uint8_t(uint32_t(napi.name) & 0xFFu);
            // Goes through the whole id list before missingNapi is set, so missing ends up with
            // all drive-profiled ids of that NAPI and not just the first.
            for (int32_t id : metadata.storedParameterIds(name, napi.version)) {
                const Kivo::ParameterDefinition* definition = metadata.storedDefinition(uint32_t(id));
                if (definition && definition->profiled
                    && Kivo::purposeForMetaProfileId(int32_t(definition->profileId)) == Enums::Purpose_Drive)
                    missing.insert(uint32_t(id));
            }
            if (!missing.empty())
                missingNapi = name;
        }
    }
    // With an empty list the checks at the end would loop over nothing, so the test stops here if
    // the table has no such NAPI.
    ASSERT_FALSE(missing.empty());
    // Compares base ids, which removes a parameter's records at whatever prefix they were
    // generated.
    const auto lacking = [&](uint32_t fullId) { return missing.count(PId::fromFullId(fullId, false).baseId()) > 0; };
    const std::size_t before = scalars.size() + blobs.size();
    scalars.erase(std::remove_if(scalars.begin(), scalars.end(), [&](const auto& s) { return lacking(s.id); }),
                  scalars.end());
    blobs.erase(std::remove_if(blobs.begin(), blobs.end(), [&](const auto& b) { return lacking(b.id); }),
                blobs.end());
    // Shows that records really went: ids that matched nothing would leave the store complete and
    // the test without a subject.
    ASSERT_LT(scalars.size() + blobs.size(), before);
    // A reference into values, so the erase changes the very directory that populated() passes on.
    auto& objects = values.directory.valueObjects;
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const auto& object) { return (object.napiName & 0xFF) == missingNapi; }),
                  objects.end());

    // Preset to true, so the false expected below has to come from populate.
    bool ok = true;
    LogCapture log;
    const std::shared_ptr<ParameterSet> set = populated(&ok);
    ASSERT_TRUE(set);
    EXPECT_FALSE(ok) << "a read that lost " << missing.size() << " function parameters passed";
    // One message is enough; the test does not require one for each lost parameter.
    EXPECT_GE(log.count("function parameter missing"), 1);
    // Prefix 1 is the one to ask for, because the fixture generated a single function.
    for (uint32_t id : missing)
        EXPECT_FALSE(set->findParameter(PId(id, 1, false))) << id;
}

TEST_F(Populate, DerivedParametersFollowTheirNapisChannels)
{
    // Two functions let a profiled parameter be told from an unprofiled one by its prefixes: {1,
    // 2} against {1}. The result of populate is not asked for, as the user profile table does not
    // match such a chair.
    generate(2);
    const std::shared_ptr<ParameterSet> set = populated();
    ASSERT_TRUE(set);
    // Profiled derived definitions: one per function prefix the generator filled.
    bool sawProfiled = false;
    for (const auto& meta : set->store().metaParameters) {
        // Stored definitions are not the subject, and the manually created ones are not made by a
        // populate; a few of those are checked to be absent at the end.
        if (!meta->isVirtual() || Kivo::isManuallyCreated(meta->definition()))
            continue;
        // A set, so that several parameters at one prefix count once and the comparison is about
        // which prefixes occur.
        std::set<uint8_t> prefixes;
        for (const auto& parameter : set->parametersForVirtualBaseId(meta->virtualBaseId()))
            prefixes.insert(parameter->pid().prefix());
        if (!meta->definition().profiled) {
            // An unprofiled derived parameter has to exist, and at prefix 1 alone, however many
            // functions the chair has.
            EXPECT_EQ(prefixes, std::set<uint8_t>{1}) << meta->virtualBaseId();
        } else if (!prefixes.empty()) {
            // A profiled definition may have no parameters at all. The flag records that at least
            // one did, since otherwise the prefix check might never have run.
            sawProfiled = true;
            // The parentheses around the set keep the preprocessor from splitting the macro
            // argument at the comma.
            EXPECT_EQ(prefixes, (std::set<uint8_t>{1, 2})) << meta->virtualBaseId();
        }
    }
    EXPECT_TRUE(sawProfiled);
    // The ones other operations create are left to them.
    for (uint32_t id : {100036u, 100075u, 100100u, 100106u})
        EXPECT_TRUE(set->parametersForVirtualBaseId(id).empty()) << id;
}

TEST_F(Populate, AUserProfileTableThatDoesNotDecodeStopsBeforeTheTree)
{
    // fromHex skips the spaces, so this is a table of three bytes: 1, 1 and 5.
    setBlob(userProfileTableFullId, QByteArray::fromHex("01 01 05"));
    // Built by hand instead of through populated(), because the spy has to be connected before
    // populate runs; connected later it would count zero whatever happened.
    std::shared_ptr<ParameterSet> set = ParameterSet::create(table());
    ASSERT_TRUE(set);
    QSignalSpy finalised(set.get(), &ParameterSet::finalised);
    EXPECT_FALSE(set->populate(scalars, blobs, values.directory, 3));
    EXPECT_FALSE(set->isPopulated());
    EXPECT_FALSE(set->treeSource());
    EXPECT_EQ(finalised.count(), 0);
    // Shows where the stop falls: the parameters, even the undecodable table itself, are in the
    // set already, while the tree and the finalised signal are still to come.
    EXPECT_TRUE(stored(*set, userProfileTableFullId)) << "the parameters are made";
}

TEST_F(Populate, InputsOfAChannelWhosePortModeCannotServeThemLeaveTheRules)
{
    // Input 1024 belongs to control-I/O channel 1, which has parameters.
    const QByteArray rules = blobOf(model({andRule(4096, {plain(1024), plain(2000)})}));
    // Input 1024 has to go with modes 12, 0 and 23 and to stay with mode 1. Each case starts from
    // the same rules blob, so the port mode of parameter 160 is the only difference.
    struct Case
    {
        uint32_t mode;
        bool dropped;
    };
    for (const Case& c : {Case{12, true}, Case{0, true}, Case{23, true}, Case{1, false}}) {
        SCOPED_TRACE(c.mode);
        // Needed in each round, so that every mode is tried on newly generated records.
        SetUp();
        setBlob(rulesFullId, rules);
        setBlob(ruleMetadataFullId, QByteArray());
        setScalar(PId::fullId(160, 1), c.mode);
        const std::shared_ptr<ParameterSet> set = populated();
        ASSERT_TRUE(set);
        ASSERT_TRUE(stored(*set, PId::fullId(160, 1))) << "the sample table carries the input port mode";
        const QByteArray after = stored(*set, rulesFullId)->blobValue();
        // Decodes the blob that the set now holds and looks for the input in its rows, which does
        // not depend on how the scrubbed bytes are laid out.
        const KivoQDX::Rows inputs = KivoQDX::instance().ruleInputsForReason(after, 8);
        const bool has1024 = std::any_of(inputs.begin(), inputs.end(), [](const QVariantHash& row) {
            return row.value(QStringLiteral("input")).toUInt() == 1024;
        });
        EXPECT_EQ(has1024, !c.dropped);
        // The flag must be true exactly when the bytes changed. For mode 1 this leaves room for a
        // change that has nothing to do with input 1024.
        EXPECT_EQ(set->rulesScrubbed(), after != rules);
        if (c.dropped) {
            EXPECT_TRUE(set->rulesScrubbed());
        }
        // The scrubbed rules are what the set holds, not a change to write.
        EXPECT_EQ(stored(*set, rulesFullId)->writtenBlobValue(), after);
    }
}

TEST_F(Populate, ASecondPopulateStartsAfresh)
{
    const std::shared_ptr<ParameterSet> set = populated();
    ASSERT_TRUE(set);
    const std::size_t count = set->parameters().size();
    // Fills the same set with the same records again. If the first fill stayed, the count would
    // grow.
    ASSERT_TRUE(set->populate(scalars, blobs, values.directory, 3));
    EXPECT_EQ(set->parameters().size(), count);
    const uint32_t someId = scalars.front().id;
    // Compares the parameters of one base id with the records that share it, over all prefixes.
    // With one such record the set must hold one parameter, where a leftover from the first fill
    // would make two.
    EXPECT_EQ(set->parametersForBaseId(PId::fromFullId(someId, false).baseId()).size(),
              std::size_t(std::count_if(scalars.begin(), scalars.end(), [&](const ScalarParameter& s) {
                  return PId::fromFullId(s.id, false).baseId() == PId::fromFullId(someId, false).baseId();
              })));
}

// Cloning ---------------------------------------------------------------------

TEST_F(Populate, ACloneWithoutReferenceReadsAsWhollyModified)
{
    const std::shared_ptr<ParameterSet> source = populated();
    ASSERT_TRUE(source);
    // A null reference is accepted and means that there are no written values to take over.
    const std::shared_ptr<ParameterSet> clone = ParameterSet::cloneWithReference(source, nullptr, 3);
    ASSERT_TRUE(clone);
    EXPECT_NE(clone, source);
    EXPECT_EQ(clone->napiTable(), source->napiTable());
    for (const std::shared_ptr<Kivo::Parameter>& parameter : clone->parameters()) {
        SCOPED_TRACE(parameter->pid().fullId());
        // Blobs and words keep their written value in separate accessors, so the kind has to be
        // asked first. Virtual parameters are included in this check.
        EXPECT_TRUE(parameter->pid().isBlob() ? parameter->writtenBlobValue().isNull()
                                              : parameter->writtenWordValue().isNull());
        // From here on the stored values are compared with the source, and virtual parameters are
        // left out of that.
        if (parameter->pid().isVirtual())
            continue;
        const std::shared_ptr<Kivo::Parameter> original = source->findParameter(parameter->pid());
        ASSERT_TRUE(original);
        if (parameter->pid().isBlob())
            EXPECT_EQ(parameter->blobValue(), original->blobValue());
        else
            EXPECT_EQ(parameter->wordValue(), original->wordValue());
    }
}

TEST_F(Populate, ACloneTakesItsWrittenValuesFromTheReference)
{
    const std::shared_ptr<ParameterSet> source = populated();
    const std::shared_ptr<ParameterSet> reference = populated();
    ASSERT_TRUE(source && reference);
    // The reference lacks one parameter, and its copy of 118 and of another
    // scalar differ from the source's.
    const std::shared_ptr<Kivo::Parameter> tuning = stored(*reference, PId::fullId(118, 1));
    ASSERT_TRUE(tuning) << "the sample table carries 118";
    // The written and the current value get different numbers, 0x50000 and 0x60000, so the checks
    // on the clone can tell which of them went where.
    tuning->setWrittenWordValue(Kivo::ScalarValue::fromRaw(0x50000));
    tuning->setWordValue(Kivo::ScalarValue::fromRaw(0x60000));
    std::shared_ptr<Kivo::Parameter> other;
    for (const auto& parameter : reference->parameters()) {
        // Takes the first stored scalar that is not 118, whatever its prefix, because 118 follows
        // a rule of its own.
        if (!parameter->pid().isVirtual() && !parameter->pid().isBlob() && parameter->pid().baseId() != 118) {
            other = parameter;
            break;
        }
    }
    ASSERT_TRUE(other);
    // Only the written value changes. The clone should show 0x70000 as written while its current
    // value still comes from the source.
    other->setWrittenWordValue(Kivo::ScalarValue::fromRaw(0x70000));
    std::shared_ptr<Kivo::Parameter> missing;
    // There is no break, so the last stored scalar that is neither of the two above is chosen.
    for (const auto& parameter : reference->parameters()) {
        if (!parameter->pid().isVirtual() && !parameter->pid().isBlob() && parameter != other
            && parameter != tuning) {
            missing = parameter;
        }
    }
    ASSERT_TRUE(missing);
    // The id is copied before the removal, because the clone is asked for it afterwards.
    const PId missingId = missing->pid();
    reference->removeAndForget(missing);

    const std::shared_ptr<ParameterSet> clone = ParameterSet::cloneWithReference(source, reference, 3);
    ASSERT_TRUE(clone);
    const std::shared_ptr<Kivo::Parameter> clonedTuning = clone->findParameter(tuning->pid());
    EXPECT_EQ(clonedTuning->writtenWordValue().raw(), 0x50000);
    // Parameter 118 is the exception: its current value also comes from the reference, 0x60000,
    // while the other scalar keeps the source's value.
    EXPECT_EQ(clonedTuning->wordValue().raw(), 0x60000);
    const std::shared_ptr<Kivo::Parameter> clonedOther = clone->findParameter(other->pid());
    EXPECT_EQ(clonedOther->writtenWordValue().raw(), 0x70000);
    EXPECT_EQ(clonedOther->wordValue(), source->findParameter(other->pid())->wordValue());
    // What the reference lacks is still in the clone, but with a null written value, and therefore
    // reads as modified.
    EXPECT_TRUE(clone->findParameter(missingId)->writtenWordValue().isNull());
    EXPECT_TRUE(clone->findParameter(missingId)->isDirty());
    EXPECT_EQ(clone->centralDirectory(), reference->centralDirectory());
}

// A clone of a saved set against itself holds what a fresh populate of the
// set's stored values holds, field by field: values, written values,
// validity, every property, dependencies and the whole tree.
TEST(CloneWithReference, ACloneOfASavedSetEqualsAFreshPopulateOfItsValues)
{
    KivoTest::sampleQdx();
    bool complete = false;
    const std::shared_ptr<ParameterSet> source =
        KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions(), nullptr, &complete);
    ASSERT_TRUE(source);
    ASSERT_TRUE(complete) << "the sample chair's program builds its whole tree";
    std::vector<ScalarParameter> scalars;
    std::vector<BlobParameter> blobs;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : source->parameters()) {
        // Virtual parameters have no stored record; the populate below has to make them itself,
        // and the dump then compares them too.
        if (parameter->pid().isVirtual())
            continue;
        if (parameter->pid().isBlob()) {
            const QByteArray bytes = parameter->blobValue();
            blobs.push_back({parameter->pid().fullId(), std::vector<uint8_t>(bytes.cbegin(), bytes.cend())});
        } else {
            scalars.push_back({parameter->pid().fullId(), parameter->wordValue().toUInt()});
        }
    }
    const std::shared_ptr<ParameterSet> fresh = ParameterSet::create(source->napiTable());
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->populate(scalars, blobs, source->centralDirectory(), 3));

    // Source and reference are the same set, so the written values come from the very set that
    // supplies the current ones.
    const std::shared_ptr<ParameterSet> clone = ParameterSet::cloneWithReference(source, source, 3);
    ASSERT_TRUE(clone);
    const QStringList cloned = KivoTest::SetStateDump::of(*clone).split(QLatin1Char('\n'));
    const QStringList populated = KivoTest::SetStateDump::of(*fresh).split(QLatin1Char('\n'));
    // Two empty dumps would be equal, so a minimum length is required before the comparison counts
    // for anything.
    ASSERT_GT(populated.size(), 1000) << "the dump covers the set";
    // Stops at the shorter dump to stay within both lists, and at the first difference, since one
    // inserted line would shift everything after it. The sizes are compared afterwards to catch
    // extra lines at the end.
    for (int line = 0; line < std::min(cloned.size(), populated.size()); ++line)
        ASSERT_EQ(cloned[line], populated[line]) << "first difference at line " << line + 1;
    EXPECT_EQ(cloned.size(), populated.size());
}

// With nothing to compare against (a chair whose store is empty) every value
// reads as modified; the clone still holds its source's values, the rules
// blob included, and is as valid as its source, so the whole program can be
// written.
TEST(CloneWithReference, ACloneWithoutReferenceKeepsItsSourcesRulesAndValidity)
{
    KivoTest::sampleQdx();
    const std::shared_ptr<ParameterSet> source =
        KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions());
    ASSERT_TRUE(source);
    const std::shared_ptr<ParameterSet> clone = ParameterSet::cloneWithReference(source, nullptr, 3);
    ASSERT_TRUE(clone);
    const PId rulesId = PId::fromFullId(0x1800008, false);
    ASSERT_TRUE(source->findParameter(rulesId) && clone->findParameter(rulesId));
    // Compared as hex so that a failure prints readable text.
    EXPECT_EQ(clone->findParameter(rulesId)->blobValue().toHex(), source->findParameter(rulesId)->blobValue().toHex());
    for (const std::shared_ptr<Kivo::Parameter>& parameter : clone->parameters()) {
        const std::shared_ptr<Kivo::Parameter> original = source->findParameter(parameter->pid());
        // ADD_FAILURE does not end the test, so one run lists each parameter whose validity
        // differs. A parameter the source does not have is skipped.
        if (original && original->validity() != parameter->validity())
            ADD_FAILURE() << "validity " << int(parameter->validity()) << " where the source's is "
                          << int(original->validity()) << ": 0x" << std::hex << parameter->pid().fullId();
    }
}

TEST(CloneWithReference, ANullSourceFailsFast)
{
    // Only the reference may be null. Without a source there is nothing to copy, and the call
    // throws instead of returning a null set.
    EXPECT_THROW(ParameterSet::cloneWithReference(nullptr, nullptr, 3), Kivo::FailFast);
}

// Row converters --------------------------------------------------------------

TEST(ParameterRows, RowsBecomeRecordsInOrder)
{
    // The third id, 0x81000010, does not fit a signed 32-bit integer, hence the 64-bit variant.
    // Its value -1 has to come out as the same 32 bits unsigned, 0xFFFFFFFF.
    const QVariantList scalarRows{
        QVariantMap{{"id", 0x01000010}, {"value", 5}},
        QVariantMap{{"id", 0x02000010}},                          // no value: 0
        QVariantMap{{"id", qlonglong(0x81000010)}, {"value", -1}}, // signed as SQLite keeps them
    };
    EXPECT_EQ(Kivo::scalarParameterValuesFromRows(scalarRows),
              (std::vector<ScalarParameter>{{0x01000010, 5}, {0x02000010, 0}, {0x81000010, 0xFFFFFFFF}}));

    // The second row has no value, which has to give a record with no bytes rather than drop the
    // row.
    const QVariantList blobRows{
        QVariantMap{{"id", 0x01800001}, {"value", QByteArray("ab")}},
        QVariantMap{{"id", 0x01800002}},
    };
    EXPECT_EQ(Kivo::blobParameterValuesFromRows(blobRows),
              (std::vector<BlobParameter>{{0x01800001, {'a', 'b'}}, {0x01800002, {}}}));
    EXPECT_TRUE(Kivo::scalarParameterValuesFromRows({}).empty());
}

TEST(PopulateNavigation, TheProfilesFlagParametersAreBoundToTheTable)
{
    KivoTest::sampleQdx();
    bool ok = false;
    const std::shared_ptr<ParameterSet> set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), {}, nullptr, &ok);
    ASSERT_TRUE(set);
    ASSERT_TRUE(ok);
    // A precondition on the sample table: the flag parameter looked up next is part of this
    // navigation.
    ASSERT_TRUE(set->supportsMinimumNAPI(KivoComms::Blobs::NapiName(11), 3)) << "the sample chair's navigation";
    // The cast gives null both when the parameter is absent and when it was made as another kind,
    // so one assertion covers the two.
    const auto* flag =
        dynamic_cast<const Kivo::Parameter_UserNavigationFlag*>(set->findParameter(PId(100003, 1, true)).get());
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->isAttached());
}

// populate and a clone each hand out one copy of the table while they run;
// once they end, an edit of the table shows in the next copy (the enum
// filters read these copies).
TEST_F(Populate, TheTableCopyOfTheFillEndsWithTheFill)
{
    const std::shared_ptr<ParameterSet> set = populated();
    ASSERT_TRUE(set);
    const KivoComms::Blobs::NapiTableData before = set->napiTable();
    // One vector is removed next, and there has to be something left to fill the set with.
    ASSERT_GT(before.vectors.size(), 1u);
    EXPECT_EQ(*set->napiTableSnapshot(), before);
    {
        // The braces end the locked access before the table is read again.
        LockedAccess<Kivo::Store::MetaDataStore> store = set->lockedStore();
        store->table->removeVectorAt(store->table->vectors.size() - 1);
    }
    const KivoComms::Blobs::NapiTableData after = set->napiTable();
    ASSERT_EQ(after.vectors.size(), before.vectors.size() - 1);
    // A copy kept from the populate would still contain the removed vector and differ here.
    EXPECT_EQ(*set->napiTableSnapshot(), after);
    // A second populate fills with the edited table, then lets go of its copy too.
    set->populate(scalars, blobs, values.directory, 0);
    EXPECT_EQ(*set->napiTableSnapshot(), set->napiTable());

    // So does a clone, which keeps its copy while it marks the written values.
    const std::shared_ptr<ParameterSet> clone = ParameterSet::cloneWithReference(set, set, 0);
    ASSERT_TRUE(clone);
    EXPECT_EQ(*clone->napiTableSnapshot(), after);
    {
        // This edit goes to the clone's own store, so it shows that the clone let go of its copy
        // as well.
        LockedAccess<Kivo::Store::MetaDataStore> store = clone->lockedStore();
        store->table->removeVectorAt(store->table->vectors.size() - 1);
    }
    EXPECT_EQ(clone->napiTableSnapshot()->vectors.size(), after.vectors.size() - 1);
}

// A populate leaves the properties of its own parameters to its finalise;
// a parameter added afterwards, whether the populate succeeded or stopped
// early, has its properties as soon as it is in the set.
TEST_F(Populate, AParameterAddedAfterAPopulateHasItsPropertiesAtOnce)
{
    // The second case breaks the user profile table, which stops populate before the tree; the
    // parameters exist by then, so the same steps work in both cases.
    const struct
    {
        const char* name;
        bool breakTable;
        bool populates;
    } cases[] = {{"populated", false, true}, {"stopped at the table", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Generates the records anew, so each case begins with an intact table.
        generate(1);
        if (c.breakTable)
            setBlob(userProfileTableFullId, QByteArray::fromHex("01 01 05"));
        bool ok = false;
        const std::shared_ptr<ParameterSet> set = populated(&ok);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->isPopulated(), c.populates);
        std::shared_ptr<Kivo::Parameter> target;
        for (const auto& parameter : set->parameters()) {
            // A stored enum parameter is wanted because its list of enum items is the property
            // checked before and after.
            if (!parameter->pid().isVirtual() && parameter->metaData().dataType == Enums::DataType_Enum) {
                target = parameter;
                break;
            }
        }
        ASSERT_TRUE(target);
        // Checked before the removal, so that the check at the end compares with a parameter known
        // to have had the property.
        EXPECT_TRUE(target->property(Kivo::ParameterPropertyRole::AllEnumItems).isValid());
        // Copied, because the parameter is about to leave the set and is added again by its id
        // alone.
        const PId id = target->pid();
        set->removeAndForget(target);
        ASSERT_FALSE(set->findParameter(id));
        ASSERT_TRUE(set->addParameterById(id));
        const std::shared_ptr<Kivo::Parameter> added = set->findParameter(id);
        ASSERT_TRUE(added);
        EXPECT_TRUE(added->property(Kivo::ParameterPropertyRole::AllEnumItems).isValid());
    }
}
