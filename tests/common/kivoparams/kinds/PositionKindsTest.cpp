/*
 * Checks position words, which pack a sequence order, a target kind and a target into 32 bits,
 * together with the derived parameters that each show one field of such a word. Tests put
 * parameters into a set as raw words, call finalise so that the derived fields take their values,
 * then edit one side and compare the other. Parameter 690 of an actuator gives its control type,
 * which decides which target may be edited, which words are reset and whether an order is valid.
 * The pure bit handling of PositionWord is tested first, without a set.
 */
#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_PositionSwitchTarget.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_DerivedPositionSequenceOrder.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionAngleTarget.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionChannel.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionLinearTarget.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionSequenceOrder.h"
#include "KivoCommon/kivoparams/kinds/PositionWord.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/support/SampleQdx.h"
#include "tests/common/qdx/QdxTestSupport.h"

#include <gtest/gtest.h>

using Kivo::PId;
using Kivo::ScalarValue;
using Kivo::Validity;
using KivoTest::napi;

namespace {

constexpr uint8_t position = 40; // the prefix of a position channel

// Words as the chair packs them: order in bits 24-31, kind 16-23, target 0-15.
uint32_t word(int32_t order, uint8_t kind, int32_t target)
{
    // The masks keep a negative field inside its own bits: word(3, 1, -10) is 0x0301FFF6.
    // Unmasked, the sign bits of -10 would fill the kind and the order as well.
    return (uint32_t(order) & 0xFFu) << 24 | uint32_t(kind) << 16 | (uint32_t(target) & 0xFFFFu);
}

// A set on the sample metadata with the core, positions (stored and
// derived) and the position control types; parameters are put into it as a
// read would leave them, then the set is finalised.
class PositionKinds : public ::testing::Test
{
protected:
    PositionKinds()
    {
        KivoTest::sampleQdx();
        set = Kivo::ParameterSet::create(
            KivoTest::tableOf({{napi(1, 3), napi(13, 1), napi(15, 1), napi(29, 1), napi(32, 1)}}));
    }
    // The access level lives in a shared instance that outlasts the test. Clearing it here keeps a
    // Dealer key from leaking into later tests, even when a test ends early.
    ~PositionKinds() override { AccessLevels::instance()->clearKeyAccessLevel(); }

    template<typename Kind = Kivo::Parameter>
    std::shared_ptr<Kind> put(PId id, uint32_t raw = 0)
    {
        // Definitions are looked up under prefix 0, whichever prefix is asked for; the parameter
        // itself is then created with the prefix of id.
        const std::shared_ptr<Kivo::Store::MetaParameter> meta =
            set->store().findMetaParameter(PId(id.baseId(), 0, id.isVirtual()));
        // ASSERT macros work only in functions returning void, so a failure is recorded with
        // EXPECT and a null pointer is returned.
        EXPECT_TRUE(meta) << id.baseId();
        if (!meta)
            return nullptr;
        const auto parameter = std::dynamic_pointer_cast<Kind>(Kivo::createParameter(meta, id.prefix()));
        EXPECT_TRUE(parameter) << id.baseId();
        if (!parameter)
            return nullptr;
        // The raw word is set before add, so the set receives the parameter with its value already
        // in it.
        parameter->setWordValue(ScalarValue::fromRaw(int32_t(raw)));
        EXPECT_TRUE(set->add(parameter)) << id.baseId();
        return parameter;
    }
    std::shared_ptr<Kivo::Parameter> controlType(uint8_t actuator, uint32_t type)
    {
        // The prefix of 690 is the actuator channel, not the position. The types used here are 0
        // for no position control, 1 angle, 2 switch and 3 linear, the same numbers as the kind in
        // a word.
        return put(PId(690, actuator, false), type);
    }
    // The stored word of actuator channel 1 (1141) and its four derived fields.
    void putActuator1(uint32_t positionWord, uint8_t at = position)
    {
        channel = put<Kivo::Parameter_Integer_PositionChannel>(PId(1141, at, false), positionWord);
        // The derived ids are virtual and start with raw 0; finalise fills them from the channel
        // word. The four families lie 20 apart, and a channel's offset is the same in each:
        // channel word 1141 + 12 belongs to 100111 + 12 and 100171 + 12.
        order = put<Kivo::Parameter_Integer_DerivedPositionSequenceOrder>(PId(100111, at, true));
        angle = put<Kivo::Parameter_Integer_PositionAngleTarget>(PId(100131, at, true));
        linear = put<Kivo::Parameter_Integer_PositionLinearTarget>(PId(100151, at, true));
        switchTarget = put<Kivo::Parameter_Enum_PositionSwitchTarget>(PId(100171, at, true));
    }
    // Read as unsigned so that it compares with word(): an order below 0 sets bit 31 and would
    // make the signed value negative.
    uint32_t channelWord() const { return channel->wordValue().toUInt(); }

    std::shared_ptr<Kivo::ParameterSet> set;
    std::shared_ptr<Kivo::Parameter> channel;
    std::shared_ptr<Kivo::Parameter> order;
    std::shared_ptr<Kivo::Parameter> angle;
    std::shared_ptr<Kivo::Parameter> linear;
    std::shared_ptr<Kivo::Parameter> switchTarget;
};

} // namespace

TEST(PositionWord, FieldsAreReadAndWrittenOnUnsignedWords)
{
    namespace W = Kivo::PositionWord;
    // The low 16 bits are signed: 0xFFF6 is 65526, less 65536 gives -10. The order's top byte is
    // signed in the same way, so 0xFF reads as -1 and 0x7F as 127.
    EXPECT_EQ(W::target(0x0001FFF6u), -10);
    EXPECT_EQ(W::targetKind(0x0001FFF6u), 1u);
    EXPECT_EQ(W::sequenceOrder(0xFF000000u), -1);
    EXPECT_EQ(W::sequenceOrder(0x7F000000u), 127);
    // -1 lands in the top byte without touching the rest; a target keeps the order.
    EXPECT_EQ(W::withSequenceOrder(0x0001FFF6u, -1), 0xFF01FFF6u);
    // The order is cut to its low byte, so 0x103 becomes 3. This helper does no range check;
    // refusing such a number is left to the parameter's setValue.
    EXPECT_EQ(W::withSequenceOrder(0xFF01FFF6u, 0x103), 0x0301FFF6u);
    // A new target replaces the kind too: 0x82 stays on top, kind 3 becomes 2 and -2 is stored as
    // 0xFFFE.
    EXPECT_EQ(W::withTarget(0x8203FFFFu, 2, -2), 0x8202FFFEu);

    // Words 1151 to 1153 serve actuator channels 15 to 17; 11 to 14 have none.
    ASSERT_TRUE(W::rowOfChannel(1150));
    EXPECT_EQ(W::rowOfChannel(1150)->actuatorPrefix, 10);
    ASSERT_TRUE(W::rowOfChannel(1151));
    // Counting on from 1150 with prefix 10 would give 11, so the prefix has to come from the row
    // and cannot be computed from the id.
    EXPECT_EQ(W::rowOfChannel(1151)->actuatorPrefix, 15);
    EXPECT_EQ(W::rowOfDerived(100183), W::rowOfChannel(1153));
    EXPECT_EQ(W::rowOfDerived(100123)->actuatorPrefix, 17);
    EXPECT_FALSE(W::rowOfChannel(1154));
    // 100124 falls in the gap between the last order id, 100123, and the first angle id, 100131.
    EXPECT_FALSE(W::rowOfDerived(100124));
}

TEST_F(PositionKinds, DerivedFieldsShowTheWordAndEditsGoIntoIt)
{
    controlType(1, 1);
    putActuator1(word(0, 1, -10));
    // Up to this call the derived fields hold 0; now the angle takes -10 from the word.
    set->finalise();
    EXPECT_EQ(angle->wordValue().raw(), -10);
    EXPECT_EQ(order->wordValue().raw(), 0);
    EXPECT_EQ(angle->validity(), Validity::Valid);

    // The order goes into bits 24-31 only; the target follows the word unchanged.
    order->setValue(QVariant(3.0));
    // 0x0001FFF6 becomes 0x0301FFF6.
    EXPECT_EQ(channelWord(), word(3, 1, -10));
    EXPECT_EQ(order->wordValue().raw(), 3);
    EXPECT_EQ(angle->wordValue().raw(), -10);

    order->setValue(QVariant(-1.0));
    EXPECT_EQ(channelWord() >> 24, 0xFFu);
    EXPECT_EQ(order->wordValue().raw(), -1);
    EXPECT_EQ(angle->wordValue().raw(), -10);

    // A new angle keeps the order; the edit shows dirty through the word's target bits.
    channel->markWritten();
    angle->setValue(QVariant(25.0));
    EXPECT_EQ(channelWord(), word(-1, 1, 25));
    EXPECT_EQ(angle->wordValue().raw(), 25);
    EXPECT_TRUE(angle->property(Kivo::ParameterPropertyRole::Dirty).toBool());
    order->setValue(QVariant(2.0));
    // A derived field's Dirty state is measured against the channel's written word. So the channel
    // is marked written, not the angle, and the angle is refreshed before the property is read
    // again.
    channel->markWritten();
    angle->refreshProperties();
    EXPECT_FALSE(angle->property(Kivo::ParameterPropertyRole::Dirty).toBool());
}

TEST_F(PositionKinds, ANumberItsFieldCannotHoldIsRefusedAndNothingStored)
{
    // Two bounds are at work. A number wider than its field is refused, since packing would wrap
    // it: 65546 - 65536 = 10. A number that fits but breaks the definition's limits, such as an
    // angle of 32767, is stored all the same. The order's field holds -128 to 127. Input comes as
    // a double, as an int raw word and as text.
    const struct
    {
        const char* name;
        uint32_t controlType;
        int field; // 0 order, 1 angle, 3 linear
        QVariant typed;
        bool stored;
    } cases[] = {
        {"angle 65546, which would wrap to 10", 1, 1, QVariant(65546.0), false},
        {"angle below the target's 16 bits", 1, 1, QVariant(-32769.0), false},
        {"angle as raw word", 1, 1, QVariant(int(0x1000A)), false},
        {"angle at the top of the 16 bits (out of its limits, kept)", 1, 1, QVariant(32767.0), true},
        {"linear 65736, which would wrap to 200", 3, 3, QVariant(65736.0), false},
        {"linear typed as text", 3, 3, QVariant(QStringLiteral("70000")), false},
        {"order 300, which would wrap to 44", 1, 0, QVariant(300.0), false},
        {"order 128", 1, 0, QVariant(128.0), false},
        {"order -129", 1, 0, QVariant(-129.0), false},
        {"order 127", 1, 0, QVariant(127.0), true},
        {"order -128", 1, 0, QVariant(-128.0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for each case, so no edit or validity carries over from the one before.
        set = Kivo::ParameterSet::create(
            KivoTest::tableOf({{napi(1, 3), napi(13, 1), napi(15, 1), napi(29, 1), napi(32, 1)}}));
        controlType(1, c.controlType);
        // The kind matches the control type, so a refusal can come only from the number itself and
        // not from a target of the wrong kind. Order 2 and target 5 differ from the values typed
        // in the stored cases, so a successful edit must change the word.
        const uint32_t before = word(2, uint8_t(c.controlType), 5);
        putActuator1(before);
        set->finalise();
        const std::shared_ptr<Kivo::Parameter> edited = c.field == 0 ? order : c.field == 1 ? angle : linear;
        const int32_t shown = edited->wordValue().raw();
        edited->setValue(c.typed);
        if (c.stored) {
            EXPECT_NE(channelWord(), before);
            EXPECT_EQ(edited->wordValue().raw(), int32_t(c.typed.toDouble()));
        } else {
            EXPECT_EQ(channelWord(), before);
            EXPECT_EQ(edited->wordValue().raw(), shown);
            // The shown value is still the old one, but the validity reports that the typed number
            // was refused.
            EXPECT_EQ(edited->validity(), Validity::OutOfRange);
        }
    }
}

TEST_F(PositionKinds, ATargetOfAnotherKindIsNotWritten)
{
    // Actuator 1 is linear: the angle target stays out of the word.
    controlType(1, 3);
    putActuator1(word(2, 3, 120));
    set->finalise();
    EXPECT_EQ(linear->wordValue().raw(), 120);
    EXPECT_EQ(linear->validity(), Validity::Valid);
    // Taken after finalise and compared later, so the test does not depend on what an angle shows
    // while the word holds a linear target.
    const int32_t angleBefore = angle->wordValue().raw();

    angle->setValue(QVariant(30.0));
    EXPECT_EQ(channelWord(), word(2, 3, 120));
    EXPECT_EQ(angle->wordValue().raw(), angleBefore);
    // The switch target is turned away like the angle: control type 3 admits the linear target
    // alone.
    switchTarget->setValue(1);
    EXPECT_EQ(channelWord(), word(2, 3, 120));

    linear->setValue(QVariant(200.0));
    EXPECT_EQ(channelWord(), word(2, 3, 200));
    EXPECT_EQ(linear->wordValue().raw(), 200);
}

TEST_F(PositionKinds, TargetValidityFollowsTheControlTypeAndTheLimits)
{
    // Type 1 with a word made for kind 3: the angle target is None and takes
    // nothing from the word; the linear target takes the word's target.
    controlType(1, 1);
    // The two targets judge this mismatch differently. The linear one goes by the word's kind, 3,
    // and shows 80 as valid; the angle gets None because its control type fits but the word's kind
    // does not.
    putActuator1(word(1, 3, 80));
    set->finalise();
    EXPECT_EQ(angle->validity(), Validity::None);
    EXPECT_EQ(angle->wordValue().raw(), 0);
    EXPECT_EQ(linear->wordValue().raw(), 80);
    EXPECT_EQ(linear->validity(), Validity::Valid);

    // The angle's definition allows -90 to 90, exactly.
    const auto angleTarget = std::dynamic_pointer_cast<Kivo::Parameter_Q1516>(angle);
    const auto linearTarget = std::dynamic_pointer_cast<Kivo::Parameter_Q1516>(linear);
    EXPECT_EQ(linearTarget->validateValue(set.get(), ScalarValue::fromRaw(251)), Validity::OutOfRange);
    EXPECT_EQ(linearTarget->validateValue(set.get(), ScalarValue::fromRaw(250)), Validity::Valid);
    angle->setValue(QVariant(90.0));
    // The control type decides whether an edit is written, not the kind already in the word. The
    // angle therefore goes in and turns kind 3 into 1, with order 1 kept.
    EXPECT_EQ(channelWord(), word(1, 1, 90));
    EXPECT_EQ(angle->validity(), Validity::Valid);
    EXPECT_EQ(angleTarget->validateValue(set.get(), ScalarValue::fromRaw(-91)), Validity::OutOfRange);
    // 0 lies within the limits, so Orphan comes from the missing set.
    EXPECT_EQ(angleTarget->validateValue(nullptr, ScalarValue::fromRaw(0)), Validity::Orphan);
}

TEST_F(PositionKinds, TheWordKeepsToItsDefinitionLimitsExactly)
{
    controlType(1, 1);
    putActuator1(word(0, 1, 0));
    set->finalise();
    const auto word1141 = std::dynamic_pointer_cast<Kivo::Parameter_Q1516>(channel);
    // The packed word is checked as one signed number from 0 to 0x7FFFFFFF. A negative order sets
    // bit 31 and falls below that range, even though an edit of the derived order may write one.
    const struct
    {
        int32_t raw;
        Validity validity;
    } cases[] = {{-1, Validity::OutOfRange}, {0, Validity::Valid}, {0x7FFFFFFF, Validity::Valid},
                 {int32_t(0xFF010000u), Validity::OutOfRange}}; // order -1 makes the word negative
    for (const auto& c : cases)
        EXPECT_EQ(word1141->validateValue(set.get(), ScalarValue::fromRaw(c.raw)), c.validity) << c.raw;
    EXPECT_EQ(word1141->validateValue(nullptr, ScalarValue::fromRaw(0)), Validity::Orphan);
}

TEST_F(PositionKinds, ANewControlTypeResetsTheWordsMadeForAnother)
{
    const auto type = controlType(1, 1);
    // Three words to tell apart: two of actuator 1 at neighbouring positions, one of kind 1 and
    // one already of kind 3, and one of actuator 2 at the first position. Changing actuator 1 to
    // type 3 must reset the first word alone.
    const auto angleWord = put(PId(1141, position, false), word(4, 1, -10));
    const auto linearWord = put(PId(1141, position + 1, false), word(5, 3, 77));
    const auto otherActuator = put(PId(1142, position, false), word(6, 1, 12));
    controlType(2, 1);
    set->finalise();

    type->setValue(3);
    // Reset to the linear default (0) with kind 3, the order kept.
    EXPECT_EQ(angleWord->wordValue().toUInt(), word(4, 3, 0));
    EXPECT_EQ(angleWord->validity(), Validity::Valid);
    EXPECT_EQ(linearWord->wordValue().toUInt(), word(5, 3, 77));
    EXPECT_EQ(otherActuator->wordValue().toUInt(), word(6, 1, 12));
}

TEST_F(PositionKinds, WordsOfActuatorChannels15To17FollowTheirOwnControlType)
{
    const auto type15 = controlType(15, 1);
    // Actuator 3 is a bystander that stays at type 1; the word has to follow actuator 15, whose
    // type changes to 2.
    controlType(3, 1);
    const auto word1151 = put(PId(1151, position, false), word(1, 1, 5));
    set->finalise();
    type15->setValue(2);
    EXPECT_EQ(Kivo::PositionWord::targetKind(word1151->wordValue().toUInt()), 2u);
    EXPECT_EQ(Kivo::PositionWord::sequenceOrder(word1151->wordValue().toUInt()), 1);
}

TEST_F(PositionKinds, TheSwitchTargetResetsAWordOfAnotherKind)
{
    controlType(1, 2);
    putActuator1(word(7, 2, 1));
    set->finalise();
    EXPECT_EQ(switchTarget->wordValue().toUInt(), 1u);

    switchTarget->setValue(2);
    EXPECT_EQ(channelWord(), word(7, 2, 2));
    EXPECT_EQ(switchTarget->wordValue().toUInt(), 2u);

    // A word of kind 1 arriving while the channel is switch-controlled: back
    // to the default setting, in the word too, the order kept.
    channel->setValue(QVariant(int(word(7, 1, 33))));
    EXPECT_EQ(switchTarget->wordValue().toUInt(), 0u);
    // 0x07010021 ends as 0x07020000: the 33 meant for an angle is not reused as a switch setting,
    // and the derived target has corrected the channel word it reads from.
    EXPECT_EQ(channelWord(), word(7, 2, 0));
}

TEST_F(PositionKinds, SequenceOrdersNeedAPositionControlledActuator)
{
    controlType(15, 0);
    controlType(3, 2);
    // 100121 is 100111 + 10, the order of channel word 1151, and so depends on actuator 15. The
    // stored orders 1111, 1113 and 1115 depend on actuators 1, 3 and 5.
    const auto derived15 = put<Kivo::Parameter_Q1516>(PId(100121, position, true));
    const auto stored3 = put<Kivo::Parameter_Q1516>(PId(1113, position, false));
    const auto stored5 = put<Kivo::Parameter_Q1516>(PId(1115, position, false));
    const auto stored1 = put<Kivo::Parameter_Q1516>(PId(1111, position, false));
    controlType(1, 0);
    set->finalise();
    // An order other than 0 is None when its actuator's 690 says 0, and Valid when 690 holds a
    // position control type or is absent. Order 0 is Valid even without position control.
    const struct
    {
        const char* name;
        std::shared_ptr<Kivo::Parameter_Q1516> order;
        int32_t value;
        Validity validity;
    } cases[] = {
        {"derived, actuator 15 without position control", derived15, 5, Validity::None},
        {"derived, order 0 is always valid", derived15, 0, Validity::Valid},
        {"stored 1113, actuator 3 switch-controlled", stored3, 2, Validity::Valid},
        {"stored 1115, no 690 at prefix 5", stored5, 2, Validity::Valid},
        {"stored 1111, actuator 1 without position control", stored1, 2, Validity::None},
        {"stored, order 0", stored1, 0, Validity::Valid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.order->validateValue(set.get(), ScalarValue::fromRaw(c.value)), c.validity);
        // The missing set is decided first: even order 0 becomes Orphan.
        EXPECT_EQ(c.order->validateValue(nullptr, ScalarValue::fromRaw(c.value)), Validity::Orphan);
    }
}

TEST_F(PositionKinds, ADealerWithout1103CannotEditTheDerivedTargets)
{
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_Dealer);
    controlType(1, 2);
    // 1103 sits at the same prefix as the position channel and starts at 0, which locks the
    // derived fields for a Dealer.
    const auto flag = put(PId(1103, position, false), 0);
    putActuator1(word(1, 2, 1));
    set->finalise();
    const auto readOnly = [](const std::shared_ptr<Kivo::Parameter>& p) {
        return p->property(Kivo::ParameterPropertyRole::ReadOnly).toBool();
    };
    for (const auto& p : {order, angle, linear, switchTarget})
        EXPECT_TRUE(readOnly(p)) << p->pid().baseId();

    // A refresh for the access level and a change of the control type (which
    // refreshes every target) keep the lock.
    set->refreshForAccessLevel();
    set->findParameter(PId(690, 1, false))->setValue(1);
    for (const auto& p : {order, angle, linear, switchTarget})
        EXPECT_TRUE(readOnly(p)) << p->pid().baseId();

    flag->setWordValue(ScalarValue::fromRaw(1));
    // The key is still Dealer, so the lock is lifted by 1103 alone. Its word is changed before the
    // refresh, which then works out ReadOnly from the new value.
    set->refreshForAccessLevel();
    for (const auto& p : {order, angle, linear, switchTarget})
        EXPECT_FALSE(readOnly(p)) << p->pid().baseId();
}
