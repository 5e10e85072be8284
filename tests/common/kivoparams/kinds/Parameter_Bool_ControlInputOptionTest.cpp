#include "KivoCommon/kivoparams/kinds/Parameter_Blob_RuleMetadata.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_EnableInputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_FailSafe.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_NormallyClosed.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_StabilityChecking.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputPortMode.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "KivoCommon/kivoparams/items/QDXData.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

using Kivo::PId;
using Kivo::ScalarValue;
using Kivo::Validity;
using Kivo::ControlIO::RuleMetadataEntry;
using Role = Kivo::ParameterPropertyRole;

namespace {

constexpr uint8_t cio = 1; // a control-I/O channel with switch inputs

// A VOSK2 chair as read (the input port mode of channel 1 is 1), with the
// channel's advanced settings and input type the tree building added.
class ControlInputOptions : public ::testing::Test
{
protected:
    ControlInputOptions()
    {
        KivoTest::sampleQdx();
        bool ok = false;
        set = KivoTest::populatedSet(Kivo::Napis::vosk2NapiTable(), {}, nullptr, &ok);
        EXPECT_TRUE(ok);
        portMode = Kivo::ControlIO::findChannelVirtualParameter2(*set, cio);
        stored = set->findParameter(PId(160, cio, false));
        metadata = Kivo::ControlIO::findRuleMetadataParameter(*set);
        advanced = set->findParameter(PId(100075, cio, true));
        type = std::dynamic_pointer_cast<Kivo::ControlIO::Parameter_Enum_InputType>(
            set->findParameter(PId(100036, cio, true)));
        EXPECT_TRUE(advanced && type);
    }

    // A switch input (type 1): the enable switch and the fail-safe option.
    void switchInput()
    {
        type->setValue(1);
        enable = Kivo::ControlIO::findEnableInputTypeParameter(*set, cio);
        failSafe = Kivo::ControlIO::findFailSafeParameter(*set, cio);
        ASSERT_TRUE(enable && failSafe);
    }
    std::optional<RuleMetadataEntry> parked() const { return Kivo::ControlIO::entryFor(*metadata, cio); }
    uint32_t mode() const { return portMode->currentItemValue(); }

    std::shared_ptr<Kivo::ParameterSet> set;
    std::shared_ptr<Kivo::ControlIO::Parameter_Enum_InputPortMode> portMode;
    std::shared_ptr<Kivo::Parameter> stored;
    std::shared_ptr<Kivo::ControlIO::Parameter_Blob_RuleMetadata> metadata;
    std::shared_ptr<Kivo::Parameter> advanced;
    std::shared_ptr<Kivo::ControlIO::Parameter_Enum_InputType> type;
    std::shared_ptr<Kivo::Parameter> enable;
    std::shared_ptr<Kivo::Parameter> failSafe;
};

} // namespace

TEST_F(ControlInputOptions, NewSwitchesStartFromTheInputTypesDefaults)
{
    switchInput();
    // Type 1 defaults to port mode 5, whose first row has fail-safe off.
    EXPECT_TRUE(enable->wordValue().toBool());
    EXPECT_FALSE(failSafe->wordValue().toBool());
    EXPECT_EQ(mode(), 5u);
    EXPECT_EQ(stored->wordValue().toUInt(), 5u);
    for (const auto& p : {enable, failSafe}) {
        EXPECT_EQ(p->validity(), Validity::Valid) << p->pid().baseId();
        EXPECT_FALSE(p->isDirty()) << p->pid().baseId();
        EXPECT_FALSE(p->property(Role::ReadOnly).toBool()) << p->pid().baseId();
        // They sit under the channel's advanced settings, which are off.
        EXPECT_TRUE(p->property(Role::Hidden).toBool()) << p->pid().baseId();
    }
}

TEST_F(ControlInputOptions, AnOptionChangeSetsThePortModeOfItsRow)
{
    switchInput();
    failSafe->setValue(QVariant(true));
    EXPECT_EQ(mode(), 6u); // type 1 with fail-safe
    EXPECT_EQ(stored->wordValue().toUInt(), 6u);
    EXPECT_EQ(failSafe->validity(), Validity::Valid);
    EXPECT_FALSE(parked());

    // Port mode 5 offers fail-safe off only: on is no option there.
    portMode->setWordValue(ScalarValue::fromRaw(5));
    EXPECT_EQ(failSafe->validity(), Validity::None);
    // The port mode's change reaches the option, which writes nothing back.
    EXPECT_EQ(mode(), 5u);
    EXPECT_TRUE(failSafe->wordValue().toBool());
}

TEST_F(ControlInputOptions, DisablingParksTheInputAndEnablingRestoresIt)
{
    switchInput();
    failSafe->setValue(QVariant(true));

    enable->setValue(QVariant(false));
    EXPECT_EQ(mode(), 0u);
    EXPECT_EQ(stored->wordValue().toUInt(), 0u);
    ASSERT_TRUE(parked());
    EXPECT_EQ(parked()->portMode.raw(), 6);
    EXPECT_EQ(parked()->inputType.raw(), 1);
    EXPECT_EQ(enable->validity(), Validity::Valid);
    // Disabled, the options still judge by the parked mode.
    EXPECT_EQ(failSafe->validity(), Validity::Valid);
    EXPECT_EQ(Kivo::ControlIO::channelVirtualParameter2Value(*set, cio), 6u);

    // An option changed while disabled moves the parked mode, not the port.
    failSafe->setValue(QVariant(false));
    EXPECT_EQ(mode(), 0u);
    EXPECT_EQ(parked()->portMode.raw(), 5);

    enable->setValue(QVariant(true));
    EXPECT_EQ(mode(), 5u);
    EXPECT_FALSE(parked());
    EXPECT_EQ(enable->validity(), Validity::Valid);
}

TEST_F(ControlInputOptions, OffIsValidOnlyWhileParkedWithPortModeZero)
{
    switchInput();
    const struct
    {
        const char* name;
        bool parkedEntry;
        int32_t portModeValue;
        Validity validity;
    } cases[] = {
        {"nothing parked", false, 0, Validity::None},
        {"parked, port mode 0", true, 0, Validity::Valid},
        {"parked, but the port still has a mode", true, 5, Validity::None},
    };
    const auto enableKind = std::dynamic_pointer_cast<Kivo::Parameter_Bool>(enable);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kivo::ControlIO::removeEntry(*metadata, cio);
        if (c.parkedEntry)
            Kivo::ControlIO::setEntry(*metadata, cio,
                                      RuleMetadataEntry{ScalarValue::fromRaw(5), ScalarValue::fromRaw(1)});
        portMode->setWordValue(ScalarValue::fromRaw(c.portModeValue));
        EXPECT_EQ(enableKind->doValidateValueHook(set.get(), false), c.validity);
        EXPECT_EQ(enableKind->doValidateValueHook(set.get(), true), Validity::Valid);
    }
    // Outside a set every switch is an orphan.
    EXPECT_EQ(enableKind->doValidateValueHook(nullptr, true), Validity::Orphan);
}

TEST_F(ControlInputOptions, AMalformedRuleMetadataBlobIsLeftAlone)
{
    switchInput();
    // A count of two records with only one half there.
    const QByteArray malformed = QByteArray::fromHex("000002" "0009" "01");
    metadata->setBlobValue(malformed);
    EXPECT_FALSE(parked());
    enable->setValue(QVariant(false));
    EXPECT_EQ(metadata->blobValue(), malformed);
    EXPECT_EQ(mode(), 0u);
    // Nothing parked can be read back: the disabled input is not valid.
    EXPECT_EQ(enable->validity(), Validity::None);
}

TEST_F(ControlInputOptions, WithoutTheChannelsPortModeTheHooksFailFast)
{
    switchInput();
    set->removeAndForget(portMode);
    EXPECT_THROW(failSafe->setValue(QVariant(true)), Kivo::FailFast);
}

TEST_F(ControlInputOptions, ARuleCellTheViewsCannotChangeLocksTheOptions)
{
    switchInput();
    const std::vector<uint32_t> slotIds = Kivo::ControlIO::QDXData::slotsForInputType(1, set->napiTable());
    ASSERT_FALSE(slotIds.empty());
    const auto cell = Kivo::ControlIO::findRuleCell(*set, slotIds.front(), cio);
    ASSERT_TRUE(cell);
    const auto readOnly = [](const std::shared_ptr<Kivo::Parameter>& p) {
        return p->property(Role::ReadOnly).toBool();
    };

    // The input drives an output no selection node names: a restricted term.
    const auto rules = set->findParameter(PId(0x800008, 1, false));
    rules->setBlobValue(KivoTest::rulesWith(
        {KivoTest::rulePattern(KivoQdxRules::RulePatternKind::Simple, 4098, cell->virtualId(), std::nullopt, {})}));
    ASSERT_TRUE(cell->hasRestrictedTerm());
    EXPECT_TRUE(readOnly(enable));
    EXPECT_TRUE(readOnly(failSafe));

    rules->setBlobValue(KivoTest::rulesWith({}));
    EXPECT_FALSE(readOnly(enable));
    EXPECT_FALSE(readOnly(failSafe));
}

TEST_F(ControlInputOptions, AnInputTypeTheChannelDoesNotOfferLocksTheOptions)
{
    // Channel 1 has switch inputs; type 9 is not among its types.
    type->setValue(9);
    for (uint32_t id : {100037u, 100038u, 100040u}) {
        const std::shared_ptr<Kivo::Parameter> option = set->findParameter(PId(id, cio, true));
        ASSERT_TRUE(option) << id;
        EXPECT_TRUE(option->property(Role::ReadOnly).toBool()) << id;
    }
    // Nor can anything be edited once the input type is gone.
    switchInput();
    set->removeAndForget(type);
    EXPECT_NO_THROW(failSafe->refreshProperties());
    EXPECT_TRUE(failSafe->property(Role::ReadOnly).toBool());
}

namespace {

// A fail-safe option whose update reaches its value-changed hook, as a
// cascade through the set can.
class CascadingFailSafe : public Kivo::ControlIO::Parameter_Bool_FailSafe
{
public:
    using Kivo::ControlIO::Parameter_Bool_FailSafe::Parameter_Bool_FailSafe;

    void doUpdateHook(Kivo::Parameter*, const Kivo::ParameterPropertyRoles*) override { doValueChangedHook(); }
};

} // namespace

TEST_F(ControlInputOptions, InsideAnUpdateCascadeNothingIsWritten)
{
    switchInput();
    Kivo::TreeNodeSource* node = failSafe->treeNodeSource()->parent();
    const std::shared_ptr<Kivo::Store::MetaParameter> meta = failSafe->metaParameter();
    set->removeAndForget(failSafe);
    const auto cascading = std::make_shared<CascadingFailSafe>(meta);
    ASSERT_TRUE(cascading->setPId(100038, cio));
    ASSERT_TRUE(set->addParameter(cascading, node));
    set->finaliseParameters({cascading});
    ASSERT_EQ(mode(), 5u);

    // The port mode's change reaches the option, whose hook would set it back to 5.
    portMode->setWordValue(ScalarValue::fromRaw(6));
    EXPECT_EQ(mode(), 6u);
    EXPECT_FALSE(parked());
}
