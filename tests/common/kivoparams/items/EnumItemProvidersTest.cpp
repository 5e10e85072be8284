/*
 * Runs the item providers, which are hooks that take a parameter, a weak reference to its set and
 * a list of items, and return the items that may be offered. The first test calls each listed hook
 * with a set that no longer exists; the second goes through parameters of a live set, where
 * finalise() has to pick the hook that suits the prefix.
 */
#include "KivoCommon/kivoparams/items/EnumItemProviders.h"

#include "KivoCommon/kivoparams/items/ChannelNameItemProviders.h"
#include "KivoCommon/kivoparams/items/FunctionInputItemProviders.h"
#include "KivoCommon/kivoparams/items/InputSelectionItemProviders.h"
#include "KivoCommon/kivoparams/items/QuadrantItemProviders.h"
#include "KivoCommon/kivoparams/items/SimpleItemProviders.h"
#include "tests/common/kivoparams/ChairSetSupport.h"

#include <gtest/gtest.h>

using Kivo::EnumItems;
using Kivo::EnumItemsHook;
using KivoTest::ChairParameterSet;
using KivoTest::itemsOf;
using KivoTest::valuesOf;
using Values = std::vector<uint32_t>;

TEST(EnumItemProviders, AGoneSetLeavesEveryItemOnlyForTheChairFilters)
{
    const EnumItems items = itemsOf({0, 1, 2, 3, 6, 14, 20, 257});
    const auto parameter = KivoTest::detachedEnum(400, false, 1);
    // The only owner is a temporary that dies at the end of this statement, so the weak pointer
    // has expired before a hook sees it.
    const std::weak_ptr<Kivo::ParameterSet_ParameterInterface> gone = std::make_shared<ChairParameterSet>();
    ASSERT_TRUE(gone.expired());
    const struct
    {
        const char* name;
        EnumItemsHook hook;
        // True means the whole list comes back unchanged, false that nothing does; no listed hook
        // may return a part of the list or fail when the set is gone.
        bool keepsAll;
    } providers[] = {
        {"motor resistance profile", &Kivo::enumItemsForMotorResistanceProfile, true},
        {"input port mode", &Kivo::enumItemsForInputPortMode, true},
        {"744", &Kivo::enumItemsForParameter744, true},
        {"input selection", &Kivo::enumItemsForInputSelection, true},
        {"basic input selection", &Kivo::enumItemsForInputSelectionBasic, true},
        {"without 2", &Kivo::enumItemsWithoutValue2, false},
        {"without 1 and 2", &Kivo::enumItemsWithoutValues1And2, false},
        {"input prefix", Kivo::enumItemsHookForInputPrefix(9), false},
        {"quadrant stored output", &Kivo::enumItemsForQuadrantStoredOutput, false},
        {"first quadrant mode", &Kivo::enumItemsForFirstQuadrantMode, false},
        {"second quadrant output", &Kivo::enumItemsForSecondQuadrantOutput, false},
        {"chair angle", &Kivo::enumItemsForPositionControlChairAngle, false},
        {"named channels", &Kivo::enumItemsForNamedChannels, false},
        {"seating inputs", &Kivo::enumItemsForSeatingInputs, false},
        {"seating input options", &Kivo::enumItemsForSeatingInputOptions, false},
        {"function at 254", Kivo::enumItemsHookForType(254, 0), false},
    };
    for (const auto& provider : providers) {
        SCOPED_TRACE(provider.name);
        EXPECT_EQ(valuesOf(provider.hook(parameter.get(), gone, items)), provider.keepsAll ? valuesOf(items) : Values{});
    }
}

TEST(EnumItemProviders, FinaliseInstallsThePrefixVariantOfTheProvider)
{
    // Items exempt from the NAPI filter, so the provider alone decides.
    EnumItems items = itemsOf({0, 1, 2, 3, 4, 5, 6});
    for (Kivo::EnumItem& item : items)
        item.exemptFromNapiFilter = true;
    auto set = std::make_shared<ChairParameterSet>();
    // Both parameters share the id, the set and the items and differ only in prefix, so any
    // difference in the result comes from the prefix.
    auto at8 = set->putEnum(209, false, 8, items);
    auto at11 = set->putEnum(209, false, 11, items);
    for (const auto& parameter : {at8, at11})
        parameter->finalise();
    // Of the same seven items, prefix 8 keeps 0, 1, 2 and 4, while prefix 11 keeps 2, 3 and 4.
    // Both are read after finalise(), the step under test.
    EXPECT_EQ(valuesOf(at8->selectableItems()), (Values{0, 1, 2, 4}));
    EXPECT_EQ(valuesOf(at11->selectableItems()), (Values{2, 3, 4}));
}
