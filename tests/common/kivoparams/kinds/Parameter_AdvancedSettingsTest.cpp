/*
 * Checks the advanced-settings switch of a control-I/O channel inside a populated parameter set.
 * The fixture makes sure that the parameters the switch works with are present, and the tests set
 * the input type, flip the switch and read the effect back from the settle-time parameter. The
 * switch is looked up through the set and prefix 1, and its own state is compared with what the
 * set reports as modified.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_AdvancedSettings.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include <gtest/gtest.h>

using Kivo::PId;
using Kivo::ParameterPropertyRole;
using Kivo::ScalarValue;
using Kivo::Validity;
using Kivo::ControlIO::Parameter_AdvancedSettings;

namespace {

// The control-I/O channel at prefix 1 with its input type, its switch and
// its settle time (and, with NAPI 7 at version 5, its input port mode).
class AdvancedSettings : public ::testing::Test
{
protected:
    AdvancedSettings()
        : navigation({{1, 0x01, {KivoTest::functionOf(1, Enums::Purpose_Drive, 1)}}}, KivoTest::Navigation::Flexible,
                     {{KivoComms::Blobs::NapiName(7), 5}})
        , set(navigation.set)
    {
        // Named so that it lives until the constructor ends; a discarded temporary would be gone
        // before the loop adds anything.
        const Util::UniqueUpdater finaliser = set->uniqueFinaliser();
        // Ids the set already holds are skipped, so a failure here means a refused addition, not a
        // duplicate.
        for (PId id : {PId(160, 1, false), PId(2, 1, true), PId(100036, 1, true), PId(100075, 1, true), PId(163, 1, false)})
            if (!set->findParameter(id)) {
                EXPECT_TRUE(set->addParameterById(id)) << id.baseId();
            }
    }

    std::shared_ptr<Parameter_AdvancedSettings> advanced() const
    {
        return Kivo::ControlIO::findAdvancedSettingsParameter(*set, 1);
    }
    bool settleTimeShown() const
    {
        return !set->findParameter(PId(163, 1, false))->property(ParameterPropertyRole::Hidden).toBool();
    }

    KivoTest::NavigationSet navigation;
    std::shared_ptr<Kivo::ParameterSet> set;
};

} // namespace

TEST_F(AdvancedSettings, TheSettleTimeShowsWhileOnForTheTypesThatSettle)
{
    for (int32_t type = 0; type <= 9; ++type) {
        SCOPED_TRACE(type);
        set->findParameter(PId(100036, 1, true))->setWordValue(ScalarValue::fromRaw(type));
        // Off comes first because the previous round left the switch on; this way both states are
        // seen for the same type.
        advanced()->setValue(false);
        EXPECT_FALSE(settleTimeShown());
        advanced()->setValue(true);
        EXPECT_EQ(settleTimeShown(), type == 1 || type == 2 || type == 5 || type == 9);
    }
}

TEST_F(AdvancedSettings, TheSwitchIsNeverDirtyAndAlwaysValid)
{
    const auto switched = advanced();
    // Ends on true, so the 0 set after the loop has something to switch off.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        switched->setValue(on);
        EXPECT_EQ(switched->isOn(), on);
        EXPECT_FALSE(switched->isDirty());
        EXPECT_FALSE(set->modifiedParameters().contains(switched.get()));
        EXPECT_EQ(switched->validity(), Validity::Valid);
        EXPECT_EQ(switched->property(ParameterPropertyRole::DisplayValue).toString(),
                  on ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // A number counts as on unless it is 0; other values are declined.
    switched->setValue(QVariant::fromValue(ScalarValue::fromRaw(0)));
    EXPECT_FALSE(switched->isOn());
    // The switch is off here, so a text taken as "on" would be noticed.
    switched->setValue(QStringLiteral("on"));
    EXPECT_FALSE(switched->isOn());
    EXPECT_FALSE(switched->property(ParameterPropertyRole::CanBeDefaulted).toBool());
    EXPECT_EQ(switched->debugInfo(), QStringLiteral("Options:\n0: Off\n1: On"));
}
