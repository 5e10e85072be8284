/*
 * Covers the properties a parameter publishes to its views: the validation status, the cached
 * roles, the change signal and the map that carries them. Setters compare a new value with the
 * parameter's cache, store what differs and emit it as one map, which a ChangeSpy records here.
 * The Validation tests pin the variant list form in which a status travels and the validity it
 * implies. The last tests treat the map as a container, including its handling of role numbers
 * outside the usual range.
 */
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using ValidationStatus = Enums::ValidationStatus;
using Kivo::ParameterPropertyRole;
using Kivo::ScalarValue;
using Kivo::Validation;
using Kivo::Validity;
using InSet = KivoTest::InSet<>;
using KivoTest::ChangeSpy;
using KivoTest::makeTestParameter;
using KivoTest::sampleDefinition;
using KivoTest::TestParameter;
using KivoTest::TestParameterSet;

// A status built from parts must equal what would be read back from its list form, so parts which
// that form cannot carry are dropped at construction.
TEST(Validation, ConstructionNormalisesThroughTheListForm)
{
    const QVariantList x{QStringLiteral("x")};
    // Codes 1 and 4 keep detail and arguments. Code 7 is no known status and becomes Error, which
    // has neither, so detail 3 turns into 0. Code 0 also loses both, because a valid status has
    // nothing to explain.
    const struct
    {
        int code;
        int detail;
        ValidationStatus expectedCode;
        int expectedDetail;
        bool keepsArguments;
    } cases[] = {
        {7, 3, Enums::ValidationStatus_Error, 0, false},
        {5, 3, Enums::ValidationStatus_Error, 0, false},
        {1, 3, Enums::ValidationStatus_ValidityIssue, 3, true},
        {4, 9, Enums::ValidationStatus_NotRecoverable, 9, true},
        {0, 3, Enums::ValidationStatus_ValidStatus, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const Validation status(ValidationStatus(c.code), c.detail, x);
        EXPECT_EQ(status.code(), c.expectedCode);
        EXPECT_EQ(status.detail(), c.expectedDetail);
        EXPECT_EQ(status.arguments(), c.keepsArguments ? x : QVariantList());
    }
}

TEST(Validation, ListForm)
{
    // Valid and Error are lists of one element, the code alone; the detail 7 given to the Error is
    // gone.
    EXPECT_EQ(Validation().toVariant().toList(), QVariantList{QVariant(0u)});
    EXPECT_EQ(Validation(Enums::ValidationStatus_Error, 7).toVariant().toList(), QVariantList{QVariant(5u)});
    // An issue is written as code, detail and then the arguments, here 3, 2 and 42.
    const QVariantList issue = Validation(Enums::ValidationStatus_ControlIO, 2, {42}).toVariant().toList();
    EXPECT_EQ(issue, (QVariantList{QVariant(3u), QVariant(2), QVariant(42)}));

    // Length and code must agree when reading. A single element is accepted as valid only with
    // code 0, so a lone 3 is an Error, and a 0 followed by a detail is an Error too. Values that
    // are no list, an empty list and elements that are no numbers end the same way.
    const struct
    {
        QVariant form;
        ValidationStatus code;
    } reads[] = {
        {QVariantList{QVariant(3u)}, Enums::ValidationStatus_Error}, // one element, not 0
        {QVariantList{QVariant(0u)}, Enums::ValidationStatus_ValidStatus},
        {QVariantList{QVariant(2u), QVariant(1)}, Enums::ValidationStatus_FunctionsAndProfiles},
        {QVariantList{QVariant(5u), QVariant(1)}, Enums::ValidationStatus_Error},
        {QVariantList{QVariant(0u), QVariant(1)}, Enums::ValidationStatus_Error},
        {QVariantList{QStringLiteral("a"), QStringLiteral("b")}, Enums::ValidationStatus_Error},
        {QVariantList{}, Enums::ValidationStatus_Error},
        {QVariant(7), Enums::ValidationStatus_Error},
        {QVariant(), Enums::ValidationStatus_Error},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.form.toString().toStdString());
        const Validation read = Validation::fromVariant(r.form);
        EXPECT_EQ(read.code(), r.code);
        // Whatever was in a malformed list must not leak into the arguments of the resulting
        // Error.
        if (r.code == Enums::ValidationStatus_Error) {
            EXPECT_TRUE(read.arguments().isEmpty());
        }
    }
}

TEST(Validation, ImpliedValidity)
{
    EXPECT_EQ(Validation().validity(), Validity::Valid);
    // For a ValidityIssue the detail is itself a Validity number, so 3 means OutOfRange. The same
    // 3 under ControlIO is an unrelated detail and implies None.
    EXPECT_EQ(Validation(Enums::ValidationStatus_ValidityIssue, 3).validity(), Validity::OutOfRange);
    EXPECT_EQ(Validation(Enums::ValidationStatus_ControlIO, 3).validity(), Validity::None);
    EXPECT_EQ(Validation(Enums::ValidationStatus_Error, 0).validity(), Validity::None);
}

TEST(ParameterProperties, ValidityIssueDrivesTheValidity)
{
    InSet p;
    // Leaves the unvalidated state before the spy is attached, so the single emission counted
    // below belongs to the status change alone.
    p.parameter->validate(nullptr);
    ChangeSpy spy(*p.parameter);
    const Validation issue(Enums::ValidationStatus_ValidityIssue, 3, {QStringLiteral("why")});
    p.parameter->setValidationStatus(issue);
    EXPECT_EQ(p.parameter->validity(), Validity::OutOfRange);
    // Status and validity arrive in one emission; a view never sees the new status next to the old
    // Valid flag.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.last().at(ParameterPropertyRole::Valid).toBool());
    EXPECT_EQ(spy.last().at(ParameterPropertyRole::ValidationStatus), issue.toVariant());

    // The same status again: the kind's properties only.
    p.parameter->emitDataChanged({{ParameterPropertyRole::DisplayValue, QStringLiteral("stale")}});
    // Counted after the stale text went into the cache. The kind's real display text now differs
    // from the cached one, so setting an equal status puts DisplayValue again but leaves
    // ValidationStatus out.
    const int before = spy.count();
    p.parameter->setValidationStatus(Validation(Enums::ValidationStatus_ValidityIssue, 3, {QStringLiteral("why")}));
    ASSERT_EQ(spy.count(), before + 1);
    EXPECT_EQ(spy.last().count(ParameterPropertyRole::DisplayValue), 1u);
    EXPECT_EQ(spy.last().count(ParameterPropertyRole::ValidationStatus), 0u);

    // A status other than a ValidityIssue carries no validity of its own, so the parameter falls
    // to None until a default status makes it valid again.
    p.parameter->setValidationStatus(Validation(Enums::ValidationStatus_ControlIO, 1));
    EXPECT_EQ(p.parameter->validity(), Validity::None);
    p.parameter->setValidationStatus(Validation(Enums::ValidationStatus_NotRecoverable, 1));
    EXPECT_TRUE(p.parameter->isNotRecoverable());
    p.parameter->setValidationStatus(Validation());
    EXPECT_TRUE(p.parameter->isValid());
    EXPECT_TRUE(spy.last().at(ParameterPropertyRole::Valid).toBool());
}

TEST(ParameterProperties, SingleRoleSettersEmitOnlyChanges)
{
    InSet p;
    ChangeSpy spy(*p.parameter);
    EXPECT_FALSE(p.parameter->setReadOnly(false)); // already false since its id was set
    EXPECT_FALSE(p.parameter->setVisible(true));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(p.parameter->setVisible(false));
    ASSERT_EQ(spy.count(), 1);
    // Visibility is stored inverted: setVisible(false) is published as Hidden = true.
    EXPECT_EQ(spy.last(), (Kivo::ParameterProperties{{ParameterPropertyRole::Hidden, true}}));
    EXPECT_TRUE(p.parameter->setLiveUpdatable(true));
    EXPECT_FALSE(p.parameter->setLiveUpdatable(true));
    EXPECT_TRUE(p.parameter->setAccessLevel(32));
    EXPECT_EQ(p.parameter->accessLevel(), 32);
    // Three real changes make three emissions: visibility, live update and access level. The
    // repeated setLiveUpdatable(true) returns false and adds none.
    EXPECT_EQ(spy.count(), 3);
}

TEST(ParameterProperties, CacheOnlyGrowsAndEmptyPayloadsAreNotSent)
{
    InSet p;
    ChangeSpy spy(*p.parameter);
    p.parameter->emitDataChanged({});
    EXPECT_EQ(spy.count(), 0);
    // A role never published reads as an invalid QVariant, which is how absent differs from false
    // or empty.
    EXPECT_FALSE(p.parameter->property(ParameterPropertyRole::IconSource).isValid());
    p.parameter->emitDataChanged({{ParameterPropertyRole::IconSource, QStringLiteral("icon")}});
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::IconSource).toString(), QStringLiteral("icon"));
    // updateProperty reports whether the cache changed, so the second identical call returns
    // false.
    EXPECT_TRUE(p.parameter->updateProperty(ParameterPropertyRole::CanBeDefaulted, true));
    EXPECT_FALSE(p.parameter->updateProperty(ParameterPropertyRole::CanBeDefaulted, true));
    // properties() is a fresh map and leaves the cache alone.
    p.parameter->setValue(4);
    // properties() returns what differs from the cache, not a full snapshot, so an empty map here
    // does not mean that the parameter has no properties.
    EXPECT_TRUE(p.parameter->properties().empty()); // display value already cached
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::DisplayValue).toString(), QStringLiteral("item 4"));
}

TEST(ParameterProperties, MarkWrittenReportsDirtyOnlyWhenItWasDirty)
{
    InSet p;
    // With no written value recorded, any set value counts as dirty, which gives markWritten()
    // something to clear.
    p.parameter->setValue(4);
    ChangeSpy spy(*p.parameter);
    p.parameter->markWritten();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.last().at(ParameterPropertyRole::Dirty).toBool());
    // Already clean, so a second call must stay silent.
    p.parameter->markWritten();
    EXPECT_EQ(spy.count(), 1);
}

// The setters hand their value to the kind's hook, and the test parameter records what it was
// offered.
TEST(ParameterProperties, DefaultsAndLimitsBySetters)
{
    InSet q1516(sampleDefinition(10)); // default 50.0
    q1516.parameter->setToDefault();
    // One default gives exactly one offer, in the type the kind works with: a ScalarValue here,
    // then a bool and an int for the kinds below.
    ASSERT_EQ(q1516.parameter->offered.size(), 1u);
    EXPECT_EQ(q1516.parameter->offered.back().value<ScalarValue>(), ScalarValue::fromDouble(50.0));
    EXPECT_EQ(q1516.parameter->wordValue(), ScalarValue::fromDouble(50.0));

    InSet boolean(sampleDefinition(99)); // default 1
    boolean.parameter->setToDefault();
    EXPECT_EQ(boolean.parameter->offered.back(), QVariant(true));

    InSet enumerated(sampleDefinition(160)); // default 1
    enumerated.parameter->setToDefault();
    EXPECT_EQ(enumerated.parameter->offered.back(), QVariant(1));

    // Limits never published reach the hook as invalid variants.
    q1516.parameter->setToMax();
    EXPECT_FALSE(q1516.parameter->offered.back().isValid());
    // The limits are read from the cache, so publishing them is enough to make the setters use
    // them.
    q1516.parameter->emitDataChanged({{ParameterPropertyRole::MinValue, 7}, {ParameterPropertyRole::MaxValue, 9}});
    q1516.parameter->setToMin();
    // The plain 7 is taken as a raw word and not as 7.0, which would be 7 * 65536 = 458752.
    EXPECT_EQ(q1516.parameter->wordValue().raw(), 7);
    q1516.parameter->setToMax();
    EXPECT_EQ(q1516.parameter->wordValue().raw(), 9);
}

TEST(ParameterProperties, HelpersPutOnlyWhatDiffersFromTheCache)
{
    InSet p;
    Kivo::ParameterProperties changes;
    // The helper writes into the caller's map and leaves the cache alone. Until that map is
    // emitted, the same call would put the role again.
    Kivo::Parameter::updateBoolProperty(*p.parameter, changes, ParameterPropertyRole::RuleCellIsRestricted, false);
    EXPECT_EQ(changes.count(ParameterPropertyRole::RuleCellIsRestricted), 1u); // absent counts as different
    p.parameter->emitDataChanged(changes);
    changes.clear();
    Kivo::Parameter::updateBoolProperty(*p.parameter, changes, ParameterPropertyRole::RuleCellIsRestricted, false);
    EXPECT_TRUE(changes.empty());
    Kivo::Parameter::updateBoolProperty(*p.parameter, changes, ParameterPropertyRole::RuleCellIsRestricted, true);
    EXPECT_EQ(changes.size(), 1u);

    changes.clear();
    // A null text is still put the first time, because the cache has no entry for the role.
    // Without that, a view could not tell an empty help text from one that was never sent.
    p.parameter->putTextIfChanged(changes, ParameterPropertyRole::HelpText, QString());
    EXPECT_EQ(changes.size(), 1u);
    p.parameter->emitDataChanged(changes);
    changes.clear();
    p.parameter->putTextIfChanged(changes, ParameterPropertyRole::HelpText, QString());
    EXPECT_TRUE(changes.empty());
}

TEST(ParameterProperties, ViewRolesAndMetaType)
{
    // Both numbers lie above Qt::UserRole (256), clear of the roles Qt keeps for itself.
    EXPECT_EQ(Kivo::itemModelRole(ParameterPropertyRole::Name), 258);
    EXPECT_EQ(Kivo::itemModelRole(ParameterPropertyRole::AdvancedParameterID), 311);
    const int id = Kivo::registerParameterPropertiesMetaType();
    // The lookup goes by the full name with its namespace; a type registered under a shorter name
    // would not be found by it.
    EXPECT_EQ(QMetaType::type("Kivo::ParameterProperties"), id);
    const Kivo::ParameterProperties map{{ParameterPropertyRole::Dirty, true}};
    EXPECT_EQ(QVariant::fromValue(map).value<Kivo::ParameterProperties>(), map);
}

// The payload map itself: one entry per role, whatever the role's number.
TEST(ParameterPropertiesMap, OneEntryPerRoleInTheOrderFirstPut)
{
    using Kivo::ParameterProperties;
    // 70 and -3 are no bit positions in a 64-bit word, so the map has to find them some other way
    // and still behave alike.
    const ParameterPropertyRole outside = ParameterPropertyRole(70); // beyond the flagged roles
    const ParameterPropertyRole negative = ParameterPropertyRole(-3);
    for (const ParameterPropertyRole role : {ParameterPropertyRole::Dirty, ParameterPropertyRole::AdvancedParameterID,
                                             ParameterPropertyRole::Name, outside, negative}) {
        SCOPED_TRACE(int(role));
        // Valid comes first to give the map a second entry, whose place and presence must survive
        // what happens to the tested role.
        ParameterProperties map{{ParameterPropertyRole::Valid, true}, {role, 1}, {role, 2}};
        ASSERT_EQ(map.size(), 2u);
        EXPECT_EQ(map.at(role), QVariant(1)) << "a role given twice keeps its first value";
        // As with std::map, insert and emplace never overwrite: second is false and the value 1
        // stays.
        EXPECT_FALSE(map.insert({role, 3}).second);
        EXPECT_FALSE(map.emplace(role, 4).second);
        EXPECT_EQ(map[role], QVariant(1));

        EXPECT_EQ(map.erase(role), 1u);
        EXPECT_EQ(map.count(role), 0u);
        EXPECT_EQ(map.find(role), map.end());
        // at() does not create an entry, unlike operator[] below.
        EXPECT_THROW(map.at(role), std::out_of_range);
        EXPECT_EQ(map.erase(role), 0u);

        EXPECT_FALSE(map[role].isValid()) << "operator[] makes a missing role's entry";
        EXPECT_EQ(map.count(role), 1u);
        map[role] = 5;
        std::vector<ParameterPropertyRole> order;
        for (const auto& [key, value] : map)
            order.push_back(key);
        // The erased role comes back behind Valid, and the assignment through operator[] does not
        // move it or add a second entry.
        EXPECT_EQ(order, (std::vector<ParameterPropertyRole>{ParameterPropertyRole::Valid, role}));
        EXPECT_EQ(map.at(role), QVariant(5));
    }
}

TEST(ParameterPropertiesMap, EqualityIgnoresTheOrder)
{
    using Kivo::ParameterProperties;
    const ParameterProperties a{{ParameterPropertyRole::Valid, true}, {ParameterPropertyRole(70), 1}};
    // Rows differ from a in one way at a time: order, value, a missing role, another role outside
    // the flagged range, another role inside it, and no entries at all.
    const struct
    {
        ParameterProperties other;
        bool equal;
    } cases[] = {
        {{{ParameterPropertyRole(70), 1}, {ParameterPropertyRole::Valid, true}}, true},
        {{{ParameterPropertyRole::Valid, true}, {ParameterPropertyRole(70), 2}}, false},
        {{{ParameterPropertyRole::Valid, true}}, false},
        {{{ParameterPropertyRole::Valid, true}, {ParameterPropertyRole(71), 1}}, false},
        {{{ParameterPropertyRole::Dirty, true}, {ParameterPropertyRole(70), 1}}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other.size());
        EXPECT_EQ(a == c.other, c.equal);
        // Compared both ways because the row with Valid alone is a subset of a; a comparison that
        // walked just one side would call them equal in one direction.
        EXPECT_EQ(c.other == a, c.equal);
        EXPECT_EQ(a != c.other, !c.equal);
    }
    ParameterProperties cleared = a;
    cleared.clear();
    EXPECT_TRUE(cleared.empty());
    EXPECT_EQ(cleared, ParameterProperties());
    // Clearing must also forget which roles were present, not just drop the entries.
    EXPECT_EQ(cleared.count(ParameterPropertyRole::Valid), 0u);
}
