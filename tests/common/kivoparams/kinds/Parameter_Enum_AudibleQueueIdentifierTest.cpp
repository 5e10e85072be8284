/*
 * Audible cues are written through parameters and checked as a three-bit field in the flags of a
 * function in the user profile table. The fixture builds a profile with two functions and turns
 * the cue switch on; the tests then compare the table decoded from its blob with what the
 * parameters read back. Visibility and validity are tested by changing or removing the parameter
 * they depend on, for the cues as well as for the drive-lockout switch.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_IgnoreDriveLockout.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_AudibleQueueIdentifier.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include <gtest/gtest.h>

using Kivo::PId;
using Kivo::ParameterPropertyRole;
using Kivo::ScalarValue;
using Kivo::Validity;

namespace {

constexpr uint8_t switchPrefix = 3;

// A drive function at prefix 1 and a switch-control function at prefix 3,
// with their audible cues, the cue switch 2026 and the drive-lockout pair 98/99.
class AudibleCues : public ::testing::Test
{
protected:
    AudibleCues()
        : navigation({{1, 0x01,
                       {KivoTest::functionOf(1, Enums::Purpose_Drive, 1),
                        KivoTest::functionOf(2, Enums::Purpose_SwitchControl, switchPrefix)}}})
        , set(navigation.set)
    {
        const Util::UniqueUpdater finaliser = set->uniqueFinaliser();
        // 100090 is also added at prefix 1, where no switch-control function exists, to test a cue
        // without a target.
        for (PId id : {PId(100087, 1, true), PId(100090, switchPrefix, true), PId(100090, 1, true),
                       PId(2026, 1, false), PId(98, 1, false), PId(99, 1, false)})
            if (!set->findParameter(id)) {
                EXPECT_TRUE(set->addParameterById(id)) << id.baseId();
            }
        // The cue switch starts on, so the cues are visible and their items count unless a test
        // changes it.
        set->findParameter(PId(2026, 1, false))->setWordValue(ScalarValue::fromRaw(1));
    }

    std::shared_ptr<Kivo::Parameter_Enum_AudibleQueueIdentifier> cue(uint32_t id, uint8_t prefix) const
    {
        return std::dynamic_pointer_cast<Kivo::Parameter_Enum_AudibleQueueIdentifier>(
            set->findParameter(PId(id, prefix, true)));
    }
    // Bits 2-4 of the function's flags as the table blob holds them.
    int cueBitsOfBlob(uint8_t functionId) const
    {
        // A cue of 5 adds 5 << 2 = 20 to the flags, and (20 >> 2) & 7 gives 5 again.
        for (const Kivo::UserProfileTable::Profile& profile : navigation.profilesFromBlob())
            for (const Kivo::UserProfileTable::Function& function : profile.functions)
                if (function.id == functionId)
                    return (function.flags >> 2) & 0x7;
        // No field of three bits can give -1, so a missing function cannot pass for a cue of 0.
        return -1;
    }
    bool hidden(PId id) const { return set->findParameter(id)->property(ParameterPropertyRole::Hidden).toBool(); }

    KivoTest::NavigationSet navigation;
    std::shared_ptr<Kivo::ParameterSet> set;
};

} // namespace

TEST_F(AudibleCues, ACueIsTheFunctionsFieldInTheTable)
{
    const auto switching = cue(100090, switchPrefix);
    ASSERT_TRUE(switching);
    // The cue is found by prefix 3, the table entry by function id 2. 5 is not among the items the
    // sample offers, yet it is written: the items bear on validity, not on the write.
    switching->setValue(5);
    EXPECT_EQ(cueBitsOfBlob(2), 5);
    EXPECT_EQ(switching->currentItemValue(), 5u);
    // The drive function keeps its own.
    EXPECT_EQ(cueBitsOfBlob(1), 0);
    EXPECT_EQ(cue(100087, 1)->currentItemValue(), 0u);
    cue(100087, 1)->setValue(2);
    EXPECT_EQ(cueBitsOfBlob(1), 2);
    EXPECT_EQ(cueBitsOfBlob(2), 5);

    // No switch-control function at prefix 1: nothing is written, it reads 0.
    const QByteArray before = set->findParameter(PId(0x80002A, 1, false))->blobValue();
    // The whole blob is compared, so a write to any other function would show as well.
    cue(100090, 1)->setValue(3);
    EXPECT_EQ(set->findParameter(PId(0x80002A, 1, false))->blobValue(), before);
    EXPECT_EQ(cue(100090, 1)->currentItemValue(), 0u);
}

TEST_F(AudibleCues, TheCueSwitchDecidesVisibilityAndWhetherTheItemsCount)
{
    const auto switching = cue(100090, switchPrefix);
    const ScalarValue notOffered = ScalarValue::fromRaw(7); // the sample offers 0..3
    EXPECT_FALSE(hidden(switching->pid()));
    EXPECT_EQ(switching->validityOf(set.get(), notOffered), Validity::OutOfRange);
    EXPECT_EQ(switching->validityOf(set.get(), ScalarValue::fromRaw(2)), Validity::Valid);

    set->findParameter(PId(2026, 1, false))->setWordValue(ScalarValue::fromRaw(0));
    EXPECT_TRUE(hidden(switching->pid()));

    // Removed is not the same as off: with 0 the cue is hidden, with no switch in the set the
    // items stop counting and 7 becomes Valid.
    set->removeAndForget(set->findParameter(PId(2026, 1, false)));
    EXPECT_EQ(switching->validityOf(set.get(), notOffered), Validity::Valid);
    EXPECT_EQ(switching->validityOf(nullptr, notOffered), Validity::Orphan);
}

TEST_F(AudibleCues, TheDriveLockoutSwitchShowsWhile99IsOn)
{
    const PId lockout(98, 1, false);
    ASSERT_TRUE(std::dynamic_pointer_cast<Kivo::Parameter_Bool_IgnoreDriveLockout>(set->findParameter(lockout)));
    const auto ninetyNine = set->findParameter(PId(99, 1, false));
    ninetyNine->setValue(true);
    EXPECT_FALSE(hidden(lockout));
    ninetyNine->setValue(false);
    EXPECT_TRUE(hidden(lockout));
    // Only a change of what 99 shows is looked at.
    set->removeAndForget(ninetyNine);
    // The local pointer keeps 99 alive after its removal, so it can still be named as the source
    // of an update.
    const Kivo::ParameterPropertyRoles other{ParameterPropertyRole::HelpText};
    // 98 is still hidden from the last step, and a help text change leaves it so.
    set->findParameter(lockout)->update(ninetyNine.get(), &other);
    EXPECT_TRUE(hidden(lockout));
    const Kivo::ParameterPropertyRoles shown{ParameterPropertyRole::DisplayValue};
    // A changed display value makes 98 look for 99 again; as 99 is no longer in the set, 98 is
    // shown.
    set->findParameter(lockout)->update(ninetyNine.get(), &shown);
    EXPECT_FALSE(hidden(lockout));
}
