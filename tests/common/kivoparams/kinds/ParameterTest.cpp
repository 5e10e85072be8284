/*
 * Follows a Parameter through its life: getting an identity from metadata, taking values, being
 * validated and recorded as written, and leaving its set. A value passes the kind's hook first; if
 * it is taken, validation runs and one change signal carries revision, validity and dirty state.
 * Dirty means that the value differs from the written one, which can be recorded only after a
 * first validation. InSet puts a TestParameter into a TestParameterSet, because constraints,
 * access levels and tree nodes are looked up through the set. The test parameter's fields, such as
 * decline, validation and knownValues, steer the answers of its hooks.
 */
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Kivo::ParameterPropertyRole;
using Kivo::PId;
using Kivo::ScalarValue;
using Kivo::Validity;
using InSet = KivoTest::InSet<>;
using KivoTest::ChangeSpy;
using KivoTest::makeTestParameter;
using KivoTest::sampleDefinition;
using KivoTest::TestParameter;
using KivoTest::TestParameterSet;

namespace {

// Wraps a definition in metadata without an owning store, for tests of what a parameter does
// outside a set.
std::shared_ptr<Kivo::Store::MetaParameter> unowned(Kivo::ParameterDefinition definition)
{
    return std::make_shared<Kivo::Store::MetaParameter>(nullptr, std::move(definition));
}

} // namespace

TEST(Parameter, DeclinedRecordsChangeNothing)
{
    InSet p;
    // Makes the kind's hook refuse the value. The refusal has to stop everything after it: no
    // word, no validation, no dirty flag and no revision.
    p.parameter->decline = true;
    p.parameter->setValue(5);
    EXPECT_FALSE(p.parameter->hasWordValue());
    EXPECT_TRUE(p.parameter->isUnvalidated());
    EXPECT_FALSE(p.parameter->isDirty());
    EXPECT_FALSE(p.parameter->property(ParameterPropertyRole::ValueRevision).isValid());
}

// A cleared written value leaves the value as it is: no new revision (the
// hooks that rewrite the rules blob run on revisions), only the dirty flag.
TEST(Parameter, ValueRevisionCountsValueChangesButNotClearedWrittenValues)
{
    InSet p;
    ChangeSpy spy(*p.parameter);
    p.parameter->setValue(5);
    EXPECT_EQ(spy.last().at(ParameterPropertyRole::ValueRevision).toUInt(), 1u);
    EXPECT_TRUE(spy.last().at(ParameterPropertyRole::Valid).toBool());
    EXPECT_TRUE(spy.last().at(ParameterPropertyRole::Dirty).toBool());
    // Listeners treat a new revision as a new value, so setting 5 again must leave it at 1 and the
    // change to 6 must move it to 2.
    p.parameter->setValue(5); // the same value: no revision
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::ValueRevision).toUInt(), 1u);
    p.parameter->setValue(6);
    EXPECT_EQ(spy.last().at(ParameterPropertyRole::ValueRevision).toUInt(), 2u);
    EXPECT_EQ(spy.last().at(ParameterPropertyRole::DisplayValue).toString(), QStringLiteral("item 6"));

    // The written value now equals the current 6, so the parameter is clean although its value was
    // set by hand.
    ASSERT_TRUE(p.parameter->setWrittenWordValue(ScalarValue::fromRaw(6)));
    EXPECT_FALSE(p.parameter->isDirty());
    // Without a written value there is nothing for 6 to be equal to, so the parameter turns dirty
    // while its value and revision 2 stay.
    p.parameter->clearWrittenValue();
    EXPECT_EQ(spy.last().count(ParameterPropertyRole::ValueRevision), 0u);
    EXPECT_TRUE(spy.last().at(ParameterPropertyRole::Dirty).toBool());
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::ValueRevision).toUInt(), 2u);
    EXPECT_TRUE(p.parameter->isDirty());
    EXPECT_TRUE(p.parameter->writtenWordValue().isNull());

    // Nothing left to clear: no flag, and the unchanged display value is not put again.
    const int before = spy.count();
    // Neither the value nor the flag changes this time, and an empty set of changes is not
    // emitted.
    p.parameter->clearWrittenValue();
    EXPECT_EQ(spy.count(), before);
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::ValueRevision).toUInt(), 2u);
}

TEST(Parameter, WrittenValueBeforeTheFirstValidationIsIgnored)
{
    InSet p;
    // A fresh parameter has no validated value to compare with, so the call returns false and
    // stores nothing. Callers must set the value first, or use setReadWordValue, which does both
    // in order.
    EXPECT_FALSE(p.parameter->setWrittenWordValue(ScalarValue::fromRaw(3)));
    EXPECT_TRUE(p.parameter->writtenWordValue().isNull());
    EXPECT_TRUE(p.parameter->isUnvalidated());
}

// A value read from the chair is set first; only then can its written value
// be recorded, so it does not show as dirty.
TEST(Parameter, ReadValueIsRecordedOnlyWhenTheKindTakesIt)
{
    InSet taken;
    EXPECT_TRUE(taken.parameter->setReadWordValue(ScalarValue::fromRaw(4)));
    // Value and written value both end as 4, which is what keeps a freshly read parameter clean.
    EXPECT_EQ(taken.parameter->wordValue(), ScalarValue::fromRaw(4));
    EXPECT_EQ(taken.parameter->writtenWordValue(), ScalarValue::fromRaw(4));
    EXPECT_FALSE(taken.parameter->isDirty());

    InSet declined;
    declined.parameter->decline = true;
    LogCapture log;
    // The refusal is reported twice: by the return value and by a warning, since a word from the
    // device that its kind cannot take is otherwise easy to miss.
    EXPECT_FALSE(declined.parameter->setReadWordValue(ScalarValue::fromRaw(4)));
    EXPECT_FALSE(declined.parameter->isDirty());
    ASSERT_EQ(log.messages(QtWarningMsg).size(), 1);
    EXPECT_TRUE(log.messages(QtWarningMsg).first().contains(QStringLiteral("declined")));
}

TEST(Parameter, DirtyOverrideOfTheRecordWins)
{
    InSet p;
    // The override stands for a kind with its own idea of dirty. isModified() still compares value
    // with written value, so the two answers can differ.
    p.parameter->dirtyOverride = 0;
    p.parameter->setValue(9);
    EXPECT_TRUE(p.parameter->isModified());
    EXPECT_FALSE(p.parameter->isDirty());
    p.parameter->dirtyOverride = 1;
    // The value is unchanged, yet setting it asks the kind for its dirty state again, so the
    // override of 1 takes effect.
    p.parameter->setValue(9);
    EXPECT_TRUE(p.parameter->isDirty());
    p.parameter->markWritten();
    EXPECT_FALSE(p.parameter->isModified());
    EXPECT_FALSE(p.parameter->isDirty()); // markWritten computes again
}

TEST(Parameter, WordValueReachesTheHookAsTheDisplayTypeWantsIt)
{
    // Raw -65536 is the word 0xFFFF0000, or -1.0 in Q15.16. Number, rule cell and enum types get
    // the word itself as an int, while the Boolean and Advanced types get true because the word is
    // not zero.
    const struct
    {
        Enums::ParamDisplayType type;
        QVariant expected;
    } cases[] = {
        {Enums::ParamDisplayType_Q15_16, QVariant(int(-65536))},
        {Enums::ParamDisplayType_NewRuleCell, QVariant(int(-65536))},
        {Enums::ParamDisplayType_Boolean, QVariant(true)},
        {Enums::ParamDisplayType_Advanced, QVariant(true)},
        {Enums::ParamDisplayType_Enum, QVariant(int(0xFFFF0000u))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        Kivo::ParameterDefinition definition = sampleDefinition(10);
        definition.displayType = c.type;
        InSet p(definition);
        p.parameter->setWordValue(ScalarValue::fromRaw(-65536));
        ASSERT_EQ(p.parameter->offered.size(), 1u);
        EXPECT_EQ(p.parameter->offered.front(), c.expected);
        // Comparing QVariants may convert between types, so equality alone could accept an int
        // where the hook needs a bool.
        EXPECT_EQ(p.parameter->offered.front().userType(), c.expected.userType());
    }
}

TEST(Parameter, OtherDisplayTypesTakeNoValueAndEmitNothing)
{
    Kivo::ParameterDefinition definition = sampleDefinition(10);
    // 7 is a display type for which the parameter has no conversion, so both setters give up
    // before the hook is asked.
    definition.displayType = Enums::ParamDisplayType(7);
    InSet p(definition);
    ChangeSpy spy(*p.parameter);
    p.parameter->setValue(5);
    p.parameter->setWordValue(ScalarValue::fromRaw(5));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(p.parameter->offered.empty());
}

TEST(Parameter, KnownButUnselectableEnumValueIsKeptReadOnly)
{
    InSet p(sampleDefinition(209)); // an enum
    p.parameter->setValue(3);
    // The validation says out of range while the value 3 is in knownValues: an option that exists
    // but cannot be chosen now. Enums accept such a value and lock it instead of flagging it.
    p.parameter->validation = Validity::OutOfRange;
    p.parameter->knownValues = {3};
    ChangeSpy spy(*p.parameter);
    EXPECT_EQ(p.parameter->validate(nullptr), Validity::Valid);
    EXPECT_TRUE(p.parameter->isValid());
    // Read-only keeps the user from editing a value that could not be selected again.
    EXPECT_TRUE(p.parameter->property(ParameterPropertyRole::ReadOnly).toBool());
    EXPECT_TRUE(spy.anyHas(ParameterPropertyRole::ReadOnly));

    // An unknown value stays out of range and is not made read-only by it.
    p.parameter->updateStaticProperties();
    // Recomputing the static properties drops the lock. Without this step the flag from the first
    // validation would still be set and the next checks would prove nothing.
    EXPECT_FALSE(p.parameter->property(ParameterPropertyRole::ReadOnly).toBool());
    // The value is still 3, but now only 1 is known, so the out-of-range result stands.
    p.parameter->knownValues = {1};
    EXPECT_EQ(p.parameter->validate(nullptr), Validity::OutOfRange);
    EXPECT_FALSE(p.parameter->property(ParameterPropertyRole::ReadOnly).toBool());
    EXPECT_FALSE(spy.last().at(ParameterPropertyRole::Valid).toBool());

    // Not an enum: out of range stays.
    InSet scalar;
    scalar.parameter->validation = Validity::OutOfRange;
    EXPECT_EQ(scalar.parameter->validate(nullptr), Validity::OutOfRange);
}

TEST(Parameter, ValidateEmitsValidOnlyWhenItChanges)
{
    InSet p;
    ChangeSpy spy(*p.parameter);
    p.parameter->validate(nullptr);
    ASSERT_EQ(spy.count(), 1);
    // The payload holds Valid alone; a validation that changes nothing else must not resend other
    // roles.
    EXPECT_EQ(spy.last().size(), 1u);
    EXPECT_TRUE(spy.last().at(ParameterPropertyRole::Valid).toBool());
    p.parameter->validate(nullptr);
    EXPECT_EQ(spy.count(), 1);
}

TEST(Parameter, DecimalsShowAWholeNumberOfSteps)
{
    // The step shown is resolution times scaler, and the decimals are as many as make it a whole
    // number: 0.05 needs two (0.05 * 100 = 5), and so does 0.5 * 0.1. One third never gets there
    // and stops at 8. A step of 0, 1 or 10 needs none.
    const struct
    {
        double resolution;
        double scaler;
        int32_t decimals;
    } cases[] = {
        {0.05, 1.0, 2}, {1.0 / 3.0, 1.0, 8}, {1e-7, 1.0, 7}, {0.001, 1.0, 3},
        {1.0, 1.0, 0},  {0.0, 1.0, 0},        {0.5, 0.1, 2},  {10.0, 1.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution * c.scaler);
        Kivo::ParameterDefinition definition = sampleDefinition(10);
        definition.resolution = c.resolution;
        definition.scaler = c.scaler;
        InSet p(definition);
        EXPECT_EQ(p.parameter->decimals(), c.decimals);
    }
}

TEST(Parameter, DisplayConversionOfNullParameterFailsFast)
{
    // Both conversions need the parameter's scaling, so a null pointer is a programming error and
    // throws instead of returning a null value.
    EXPECT_THROW(Kivo::Parameter::toDisplayDouble(nullptr, ScalarValue::fromRaw(1)), Kivo::FailFast);
    EXPECT_THROW(Kivo::Parameter::fromDisplayDouble(nullptr, 1.0), Kivo::FailFast);
}

TEST(Parameter, DisplayConversionByKind)
{
    InSet integer(sampleDefinition(163)); // an integer, scaler 1
    const Kivo::Parameter* p = integer.parameter.get();
    // Halves round away from zero in both directions: 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(Kivo::Parameter::fromDisplayDouble(p, 2.5).raw(), 3);
    EXPECT_EQ(Kivo::Parameter::fromDisplayDouble(p, -2.5).raw(), -3);
    EXPECT_EQ(Kivo::Parameter::toDisplayDouble(p, ScalarValue::fromRaw(-7)), -7.0);
    // NaN has no nearest integer and gives a null value, while numbers beyond 32 bits are held at
    // the nearest limit instead of wrapping around.
    EXPECT_TRUE(Kivo::Parameter::fromDisplayDouble(p, std::nan("")).isNull());
    EXPECT_EQ(Kivo::Parameter::fromDisplayDouble(p, 1e12).raw(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Kivo::Parameter::fromDisplayDouble(p, -1e12).raw(), std::numeric_limits<int32_t>::min());

    InSet temperature(sampleDefinition(31)); // Q15.16, scaler 0.1, offset -40
    p = temperature.parameter.get();
    // Display is value * scaler + offset: 100 * 0.1 - 40 = -30. The way back takes the offset off
    // first: (-30 + 40) / 0.1 = 100.
    EXPECT_DOUBLE_EQ(Kivo::Parameter::toDisplayDouble(p, ScalarValue::fromDouble(100.0)), -30.0);
    EXPECT_EQ(Kivo::Parameter::fromDisplayDouble(p, -30.0), ScalarValue::fromDouble(100.0));

    Kivo::ParameterDefinition flat = sampleDefinition(10);
    // Converting back divides by the scaler, so with 0 there is no answer and the result is null.
    flat.scaler = 0.0;
    InSet noScale(flat);
    EXPECT_TRUE(Kivo::Parameter::fromDisplayDouble(noScale.parameter.get(), 5.0).isNull());
}

TEST(Parameter, VisibleAccessLevel)
{
    // Dealer or below counts as everyone.
    EXPECT_EQ(InSet(sampleDefinition(20)).parameter->visibleAccessLevel(), 0);
    // Levels above that threshold are returned as they are, here 32.
    EXPECT_EQ(InSet(sampleDefinition(21)).parameter->visibleAccessLevel(), 32);
    // A profiled parameter takes the higher channel level of its prefix.
    EXPECT_EQ(InSet(sampleDefinition(160), 121).parameter->visibleAccessLevel(), 32);
    // The same definition gives 0, 32 or 64 depending on the prefix alone, so the level belongs to
    // the instance and not to its metadata.
    EXPECT_EQ(InSet(sampleDefinition(160), 1).parameter->visibleAccessLevel(), 0);
    EXPECT_EQ(InSet(sampleDefinition(160), 123).parameter->visibleAccessLevel(), 64);
    // The input port mode (virtual 2) takes the level of the control input type.
    EXPECT_EQ(InSet(sampleDefinition(2, true), 121).parameter->visibleAccessLevel(), 32);
    // Cached for the views, without a signal.
    EXPECT_EQ(InSet(sampleDefinition(160), 121).parameter->property(ParameterPropertyRole::VisibleAccessLevel).toInt(),
              32);
}

TEST(Parameter, ValidityDebugNames)
{
    EXPECT_EQ(Kivo::validityDebugName(Validity::Valid), QStringLiteral("Valid"));
    EXPECT_EQ(Kivo::validityDebugName(Validity::None), QStringLiteral("None"));
    EXPECT_EQ(Kivo::validityDebugName(Validity::Orphan), QStringLiteral("Orphan"));
    EXPECT_EQ(Kivo::validityDebugName(Validity::ControlledMappingError), QStringLiteral("ControlledMappingError"));
    // Unvalidated has no name of its own and prints as its number, just like 12, which is no named
    // validity.
    EXPECT_EQ(Kivo::validityDebugName(Validity::Unvalidated), QStringLiteral("0"));
    EXPECT_EQ(Kivo::validityDebugName(Validity(12)), QStringLiteral("12"));
}

TEST(Parameter, IdentityNeedsMetadata)
{
    // Null metadata is replaced by an empty record, so metaParameter() can be used without a null
    // check.
    auto without = std::make_shared<TestParameter>(nullptr);
    EXPECT_TRUE(without->metaParameter()->isEmpty());
    // An id cannot be taken on without a record that describes it; the call fails and the pid
    // keeps its default.
    EXPECT_FALSE(without->setPId(10, 1));
    EXPECT_EQ(without->pid(), PId());
    EXPECT_EQ(without->step(), 0.0);

    auto derived = std::make_shared<TestParameter>(unowned(sampleDefinition(100036, true)));
    // setPrefix takes the base id and the derived flag from the metadata, so the caller supplies
    // the prefix alone.
    EXPECT_TRUE(derived->setPrefix(5));
    EXPECT_EQ(derived->pid(), PId(100036, 5, true));
    auto stored = std::make_shared<TestParameter>(unowned(sampleDefinition(12)));
    EXPECT_TRUE(stored->setPrefix(2));
    EXPECT_EQ(stored->pid(), PId(12, 2, false));
    EXPECT_DOUBLE_EQ(stored->step(), 0.1);
    // Setting the identity also fills the cache with the static properties, before any value is
    // set.
    EXPECT_EQ(stored->property(ParameterPropertyRole::AccessLevel).toInt(), 16);
    EXPECT_FALSE(stored->property(ParameterPropertyRole::Hidden).toBool());
}

TEST(Parameter, RelativeConstraintsResolveThroughTheStore)
{
    TestParameterSet set;
    // The bounding record must be in the set first, because the limit is resolved when the bounded
    // parameter gets its identity.
    set.addMetaParameter(sampleDefinition(10)); // profiled
    auto bounded = makeTestParameter(set.addMetaParameter(sampleDefinition(11)), 3); // bounded above by 10
    // A profiled bound is taken from the same prefix, so the parameter on prefix 3 is limited by
    // 10 on prefix 3.
    EXPECT_EQ(bounded->constraintMaximum(), PId::fullId(10, 3));
    // Zero stands for no constraint; this definition has an upper bound and no lower one.
    EXPECT_EQ(bounded->constraintMinimum(), 0u);

    Kivo::ParameterDefinition byUnprofiled = sampleDefinition(11);
    byUnprofiled.constraintMax = 20; // not profiled: its instance is at prefix 1
    set.addMetaParameter(sampleDefinition(20));
    EXPECT_EQ(makeTestParameter(set.addMetaParameter(byUnprofiled), 3)->constraintMaximum(), PId::fullId(20, 1));

    // The message is logged at debug level, so its category has to be switched on before the
    // parameter is made. The rules are global to the process and are reset right after, to keep
    // other tests unaffected.
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=true"));
    LogCapture log;
    auto missing = makeTestParameter(set.addMetaParameter(sampleDefinition(21)), 1); // bounded below by 999
    QLoggingCategory::setFilterRules(QString());
    // A bound that names an absent record counts as no constraint; the parameter stays usable and
    // the gap is just logged.
    EXPECT_EQ(missing->constraintMinimum(), 0u);
    ASSERT_EQ(log.messages(QtDebugMsg).size(), 1);
    EXPECT_TRUE(log.messages(QtDebugMsg).first().startsWith(
        QStringLiteral("Kivo::Parameter::updateStaticProperties::<lambda_1>::operator ()@331 "
                       "parameter missing relative constraint of base id 999")));
}

TEST(Parameter, FinaliseChoosesVisibilityAndValidates)
{
    InSet shown(sampleDefinition(0x800036));
    InSet hidden(sampleDefinition(0x800009));
    // finalise() settles the visibility by the parameter's id and then validates, returning the
    // result of that validation.
    EXPECT_EQ(shown.parameter->finalise(), Validity::Valid);
    EXPECT_FALSE(shown.parameter->property(ParameterPropertyRole::Hidden).toBool());
    hidden.parameter->finalise();
    EXPECT_TRUE(hidden.parameter->property(ParameterPropertyRole::Hidden).toBool());
    // Being hidden and being applicable are separate answers; the hook still says yes for the
    // hidden blob.
    EXPECT_TRUE(hidden.parameter->applicabilityHook());

    // 0x800035 keeps the visibility its set gives it.
    InSet setDecides(sampleDefinition(0x800035));
    // Set before finalise(), which must leave this id's flag alone instead of showing the
    // parameter again.
    setDecides.parameter->setVisible(false);
    setDecides.parameter->finalise();
    EXPECT_TRUE(setDecides.parameter->property(ParameterPropertyRole::Hidden).toBool());

    InSet scalar;
    scalar.parameter->validation = Validity::OutOfRange;
    EXPECT_EQ(scalar.parameter->finalise(), Validity::OutOfRange);
    // The hook ran one update level deep, and the level is back at 0 afterwards. An unbalanced
    // count would leave the parameter looking as if it were still inside an update.
    EXPECT_EQ(scalar.parameter->depthSeenInUpdate, 1);
    EXPECT_EQ(scalar.parameter->updateDepth(), 0);
}

TEST(Parameter, LeavingTheSet)
{
    InSet p;
    auto profile = std::make_shared<Kivo::Store::MetaProfile>();
    // Parameter and profile refer to each other, so both directions are set up by hand before
    // unregister() has to undo the links.
    profile->addInstance(p.parameter);
    p.parameter->setMetaProfile(profile);
    ASSERT_EQ(p.parameter->metaParameter()->instances.size(), 1u);
    // Takes the parameter out of the instance lists of its metadata and its profile, but keeps its
    // own metadata, which the next step still needs.
    p.parameter->unregister();
    EXPECT_TRUE(p.parameter->metaParameter()->instances.empty());
    EXPECT_TRUE(profile->instances.empty());

    // Keeps a hold on the record, because the removal below replaces the parameter's own with an
    // empty one.
    const auto meta = p.parameter->metaParameter();
    // A call with a foreign record is ignored, so a parameter leaves its set only on behalf of the
    // record it belongs to.
    p.parameter->removeFromParameterSet(std::make_shared<Kivo::Store::MetaParameter>()); // not its record
    EXPECT_TRUE(p.set->removed.empty());
    p.parameter->removeFromParameterSet(meta);
    ASSERT_EQ(p.set->removed.size(), 1u);
    EXPECT_EQ(p.set->removed.front(), p.parameter);
    EXPECT_TRUE(p.parameter->metaParameter()->isEmpty());

    // Lives on the stack with no shared_ptr owner. Both calls need shared_from_this(), which
    // throws for such an object.
    TestParameter loose(unowned(sampleDefinition(10)));
    EXPECT_THROW(loose.unregister(), std::bad_weak_ptr);
    EXPECT_THROW(loose.removeFromParameterSet(loose.metaParameter()), std::bad_weak_ptr);
}

TEST(Parameter, DisplayOrderPutsPrefixBeforeBaseId)
{
    TestParameterSet set;
    auto make = [&set](uint32_t id, uint8_t prefix) { return makeTestParameter(set.addMetaParameter(sampleDefinition(id)), prefix); };
    // 10 and 11 share the drive-speeds section; 10 sorts first within it.
    const auto tenOnTwo = make(10, 2);
    const auto elevenOnOne = make(11, 1);
    const auto tenOnOne = make(10, 1);
    EXPECT_TRUE(Kivo::parameterDisplayLess(tenOnOne, elevenOnOne)); // sort order first
    // 11 on prefix 1 does not come before 10 on prefix 2: the sort order within the section
    // outweighs the prefix.
    EXPECT_TRUE(Kivo::parameterDisplayLess(elevenOnOne, tenOnTwo) == false);
    // With the same base id the sort order ties and the smaller prefix goes first.
    EXPECT_TRUE(Kivo::parameterDisplayLess(tenOnOne, tenOnTwo));
    // Null sorts before any parameter, and null against null is false, as a strict ordering for
    // std::sort requires.
    EXPECT_TRUE(Kivo::parameterDisplayLess(nullptr, tenOnOne));
    EXPECT_FALSE(Kivo::parameterDisplayLess(nullptr, nullptr));
    // The plain pid order needs no metadata ranking: 10 on prefix 2 precedes 11 on prefix 1.
    EXPECT_TRUE(Kivo::parameterPidLess(*tenOnTwo, *elevenOnOne)); // base id before prefix
}

TEST(Parameter, RequiredNapisSkipRemovedEntries)
{
    InSet p;
    auto kept = std::make_shared<Kivo::Store::Napi>();
    kept->napi.name = KivoComms::Blobs::NapiName(1);
    kept->napi.version = 3;
    auto dropped = std::make_shared<Kivo::Store::Napi>();
    p.parameter->metaParameter()->napis = {dropped, kept};
    // The metadata list does not keep its entries alive, so this reset empties the first slot. The
    // query has to skip it and not return a null or default entry.
    dropped.reset();
    const auto napis = p.parameter->requiredNapis();
    ASSERT_EQ(napis.size(), 1u);
    EXPECT_EQ(napis.front(), kept->napi);

    auto related = p.set->addMetaParameter(sampleDefinition(11));
    auto gone = std::make_shared<Kivo::Store::MetaParameter>();
    // Related records are held in the same way; once gone is reset, 11 is the one id left.
    p.parameter->metaParameter()->related = {related, gone};
    gone.reset();
    EXPECT_EQ(Kivo::relatedMetaParameterIds(*p.parameter), std::vector<uint32_t>{11});
}

TEST(Parameter, TreeNodeFoundThroughTheSetsTree)
{
    InSet p;
    // Having a set is not enough; without a tree the lookup returns null.
    EXPECT_EQ(p.parameter->treeNodeSource(), nullptr); // no tree
    p.set->tree = std::make_shared<Kivo::TreeSource>();
    {
        // The node makes itself known to the tree when it is constructed, and from then on the
        // parameter finds it through the set. No pointer is stored in the parameter by this test.
        Kivo::TreeNodeSource node(p.set->tree, p.parameter);
        EXPECT_EQ(p.parameter->treeUid(), node.uid());
        EXPECT_EQ(p.parameter->treeNodeSource(), &node);
        EXPECT_EQ(node.parameter(), p.parameter);
    }
    // The node left the tree when its scope ended. A uid of 0 means that there is no node, so the
    // parameter cannot hand out a dangling pointer.
    EXPECT_EQ(p.parameter->treeUid(), 0u);
    EXPECT_EQ(p.parameter->treeNodeSource(), nullptr);
}
