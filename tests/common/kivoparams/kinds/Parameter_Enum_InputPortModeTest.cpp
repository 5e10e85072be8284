/*
 * Checks how a channel's port mode, virtual parameter 2, stays in step with the stored parameter
 * 160, and how a mode is worked out from an input type and its switches. The fixture holds one
 * parameter set, and its helpers add parameters by id and channel prefix. That set relays changes,
 * so writing 160 moves the mode and writing the mode moves 160; one test uses a plain set so that
 * the two can differ. Helpers add only what a test asks for, which lets a missing parameter be a
 * case of its own.
 */
#include "KivoCommon/kivoparams/items/EnumItemProviders.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_RuleMetadata.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_FailSafe.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_NormallyClosed.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_StabilityChecking.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputPortMode.h"
#include "tests/common/kivoparams/RelayingParameterSet.h"

#include <gtest/gtest.h>

using Kivo::PId;
using Kivo::ScalarValue;
using Kivo::ControlIO::channelVirtualParameter2Value;
using Kivo::ControlIO::computeInputPortMode;
using Kivo::ControlIO::Parameter_Enum_InputPortMode;
using KivoTest::ChangeSpy;
using KivoTest::RelayingParameterSet;

namespace {

// A control-input switch that takes whatever value a test gives it, is
// always valid and leaves the port mode to the test.
template<typename Switch>
class SettableSwitch : public Switch
{
public:
    using Switch::Switch;

    void doValueChangedHook() override {}
    void doUpdateWordValueHook(Kivo::Parameter::ScalarData&, Kivo::Parameter*,
                               const Kivo::ParameterPropertyRoles*) override
    {
    }
    void doPropertiesHook(Kivo::ParameterProperties&) const override {}
    // Ignores the set it is given, so a switch stays valid even in a channel that holds little
    // more than an input type.
    Kivo::Validity doValidate(const Kivo::ParameterSet_ParameterInterface*) const override
    {
        return Kivo::Validity::Valid;
    }

    Kivo::Parameter::ScalarData doSetWordValueHook(const QVariant& value) override
    {
        Kivo::Parameter::ScalarData data;
        data.value = ScalarValue::fromBool(value.toBool());
        data.validity = Kivo::Validity::Valid;
        return data;
    }
};

constexpr uint8_t cio = 1; // a control-I/O channel with parameters of its own

class InputPortMode : public ::testing::Test
{
protected:
    // 160 is made non-virtual and the port mode below virtual. The flag is part of a parameter's
    // id, so a lookup with the wrong flag would miss it.
    std::shared_ptr<Kivo::Parameter> stored(uint8_t prefix = cio) { return set->make(160, false, prefix); }
    std::shared_ptr<Parameter_Enum_InputPortMode> portMode(uint8_t prefix = cio)
    {
        return set->make<Parameter_Enum_InputPortMode>(2, true, prefix);
    }
    std::shared_ptr<Kivo::Parameter> inputType(uint32_t value, uint8_t prefix = cio)
    {
        // The value is set before the type joins the set, so it does not
        // rebuild a channel that this test does not have.
        std::shared_ptr<Kivo::Parameter> type =
            Kivo::createParameter(set->addMetaParameter(KivoTest::sampleDefinition(100036, true)), prefix);
        type->setValue(int(value));
        set->adopt(type, prefix);
        return type;
    }
    // The class matters as much as the id, because computeInputPortMode passes over a plain
    // Parameter_Bool under the same id. The value can be set after adoption here, since the
    // emptied change hook rebuilds nothing.
    template<typename Switch>
    void addSwitch(uint32_t id, bool on, uint8_t prefix = cio)
    {
        auto option = std::make_shared<SettableSwitch<Switch>>(set->addMetaParameter(KivoTest::sampleDefinition(id, true)));
        set->adopt(option, prefix);
        option->setValue(on);
    }

    std::shared_ptr<RelayingParameterSet> set = std::make_shared<RelayingParameterSet>();
};

} // namespace

TEST_F(InputPortMode, FollowsTheStoredPortModeAndWritesItBack)
{
    const std::shared_ptr<Kivo::Parameter> chair = stored();
    chair->setValue(3);
    // The mode is created after 160 received its 3, so it has missed that change and needs the
    // refresh below to catch up.
    const std::shared_ptr<Parameter_Enum_InputPortMode> mode = portMode();
    set->finaliseAll();
    EXPECT_EQ(mode->currentItemValue(), 3u); // the general refresh copies 160

    chair->setValue(4);
    EXPECT_EQ(mode->currentItemValue(), 4u);
    mode->setValue(1);
    EXPECT_EQ(chair->wordValue(), ScalarValue::fromRaw(1));

    // Another channel's 160 is not this one's.
    const std::shared_ptr<Kivo::Parameter> other = stored(2);
    // This change is relayed too, but it comes from prefix 2. The mode at prefix 1 must compare
    // the prefix as well as the id, and so keeps the 1 written above.
    other->setValue(5);
    EXPECT_EQ(mode->currentItemValue(), 1u);
}

TEST_F(InputPortMode, AValueTheChairAlreadyHoldsIsNotWrittenAgain)
{
    // No relaying here, so the two can differ.
    auto plain = std::make_shared<KivoTest::TestParameterSet>();
    const auto add = [&](uint32_t id, bool isVirtual) {
        std::shared_ptr<Kivo::Parameter> parameter =
            Kivo::createParameter(plain->addMetaParameter(KivoTest::sampleDefinition(id, isVirtual)), cio);
        // The link to the set is made by hand, because the mode reaches 160 through its set when
        // it writes back.
        parameter->setParameterSet(plain);
        plain->add(parameter);
        return parameter;
    };
    const std::shared_ptr<Kivo::Parameter> chair = add(160, false);
    const std::shared_ptr<Kivo::Parameter> mode = add(2, true);
    chair->setValue(4);
    mode->setValue(3);
    ASSERT_EQ(chair->wordValue(), ScalarValue::fromRaw(3));
    // Nothing relays this write, so the mode still holds 3 while 160 holds 4. Setting the mode to
    // 4 is then a real change of the mode, yet leaves nothing to write to 160.
    chair->setValue(4);

    ChangeSpy spy(*chair);
    mode->setValue(4);
    EXPECT_EQ(spy.count(), 0);
    // A change of another parameter leaves the mode alone; one of 160 is copied.
    mode->update(mode.get(), nullptr);
    mode->update(add(163, false).get(), nullptr);
    // The mode keeps 4 after this write, and takes the 2 only when update names 160 as the changed
    // parameter.
    chair->setValue(2);
    mode->update(chair.get(), nullptr);
    EXPECT_EQ(mode->wordValue(), ScalarValue::fromRaw(2));
}

TEST_F(InputPortMode, ComputedFromTheInputTypeAndItsSwitches)
{
    using Kivo::ControlIO::Parameter_Bool_FailSafe;
    using Kivo::ControlIO::Parameter_Bool_NormallyClosed;
    using Kivo::ControlIO::Parameter_Bool_StabilityChecking;
    // A channel without parameters of its own needs no input type at all.
    EXPECT_EQ(computeInputPortMode(*set, 124), 3u);
    // Channel 1 has parameters of its own but no input type yet, which throws instead of falling
    // back to the 3 that channel 124 gets.
    EXPECT_THROW(computeInputPortMode(*set, cio), Kivo::FailFast);

    // Each combination gets a prefix of its own, 1 to 5, so switches added for one case cannot
    // count in the next.
    inputType(9, 1);
    addSwitch<Parameter_Bool_FailSafe>(100038, true, 1);
    addSwitch<Parameter_Bool_NormallyClosed>(100040, false, 1);
    EXPECT_EQ(computeInputPortMode(*set, 1), 8u);

    // There is no fail-safe switch at all here: type 9 with normally closed on is enough for mode
    // 4.
    inputType(9, 2);
    addSwitch<Parameter_Bool_NormallyClosed>(100040, true, 2);
    EXPECT_EQ(computeInputPortMode(*set, 2), 4u);

    inputType(9, 3);
    addSwitch<Parameter_Bool_FailSafe>(100038, false, 3);
    addSwitch<Parameter_Bool_StabilityChecking>(100039, true, 3);
    EXPECT_EQ(computeInputPortMode(*set, 3), 0u); // no row has these switches

    inputType(2, 4);
    EXPECT_EQ(computeInputPortMode(*set, 4), 7u);

    // A switch of another class does not count: this is type 9 normally open.
    inputType(9, 5);
    // If the id alone decided, this would be type 9 with fail-safe on and normally closed off,
    // which gave 8 at prefix 1. The expected 3 shows that the switch was passed over.
    addSwitch<Kivo::Parameter_Bool>(100038, true, 5);
    addSwitch<Parameter_Bool_NormallyClosed>(100040, false, 5);
    EXPECT_EQ(computeInputPortMode(*set, 5), 3u);
}

TEST_F(InputPortMode, ADisabledInputReadsTheRememberedMode)
{
    const std::shared_ptr<Parameter_Enum_InputPortMode> mode = portMode();
    EXPECT_THROW(channelVirtualParameter2Value(*set, cio), Kivo::FailFast); // no rule metadata
    // A mode other than 0 is returned as it stands, so the missing rule metadata no longer
    // matters.
    mode->setValue(4);
    EXPECT_EQ(channelVirtualParameter2Value(*set, cio), 4u);

    const auto metadata = set->make<Kivo::ControlIO::Parameter_Blob_RuleMetadata>(0x800009, false);
    mode->setValue(0);
    EXPECT_EQ(channelVirtualParameter2Value(*set, cio), 0u); // no entry
    // The first field of an entry is the port mode and the second the input type, so the answer is
    // 9 and not 5. The entry for channel 2 shows that the lookup goes by channel.
    setEntry(*metadata, cio, {ScalarValue::fromRaw(9), ScalarValue::fromRaw(5)});
    setEntry(*metadata, 2, {ScalarValue::fromRaw(7), ScalarValue::fromRaw(5)});
    EXPECT_EQ(channelVirtualParameter2Value(*set, cio), 9u);
    // Metadata that cannot be read counts as having no entry and gives 0, whereas a missing
    // metadata parameter throws.
    metadata->setBlobValue(QByteArray::fromHex("0100"));
    EXPECT_EQ(channelVirtualParameter2Value(*set, cio), 0u); // malformed

    EXPECT_THROW(channelVirtualParameter2Value(*set, 3), Kivo::FailFast); // no port mode there
}

TEST_F(InputPortMode, OffersTheItemsOfTheStoredPortModeAtEveryPrefix)
{
    // Records which provider is asked for and by which parameter. The resolver returns an empty
    // hook, as only the question is of interest here.
    std::vector<std::pair<Kivo::EnumItemsProvider, uint32_t>> asked;
    Kivo::setEnumItemsProviderResolver([&](Kivo::EnumItemsProvider provider, const Kivo::Parameter_Enum& parameter) {
        asked.emplace_back(provider, parameter.pid().baseId());
        return Kivo::EnumItemsHook();
    });
    portMode(1)->finalise();
    portMode(200)->finalise();
    // The resolver is global and its lambda refers to locals of this test, so it has to be cleared
    // before they go out of scope.
    Kivo::setEnumItemsProviderResolver({});
    // The parentheses select the count-and-value constructor, giving two equal pairs: one request
    // from prefix 1 and one from prefix 200.
    const std::vector<std::pair<Kivo::EnumItemsProvider, uint32_t>> expected(
        2, {Kivo::EnumItemsProvider::InputPortMode, 2u});
    EXPECT_EQ(asked, expected);
}

TEST(InputPortModeValues, DifferingValueAndSetValue)
{
    KivoTest::InSet<> a;
    KivoTest::InSet<> b;
    a.parameter->setValue(3);
    b.parameter->setValue(3);
    EXPECT_FALSE(Kivo::ControlIO::differingValue(*a.parameter, *b.parameter));
    b.parameter->setValue(0);
    // The result is the value of the first argument, so swapping the arguments turns 3 into 0.
    // Equal values give a result that tests as false.
    EXPECT_EQ(Kivo::ControlIO::differingValue(*a.parameter, *b.parameter), ScalarValue::fromRaw(3));
    EXPECT_EQ(Kivo::ControlIO::differingValue(*b.parameter, *a.parameter), ScalarValue::fromRaw(0));

    KivoTest::InSet<Kivo::Parameter_Enum> enumerated(KivoTest::sampleDefinition(160));
    enumerated.parameter->setValue(0);
    EXPECT_FALSE(Kivo::ControlIO::isEnumValueSet(*enumerated.parameter));
    enumerated.parameter->setValue(2);
    EXPECT_TRUE(Kivo::ControlIO::isEnumValueSet(*enumerated.parameter));
}
