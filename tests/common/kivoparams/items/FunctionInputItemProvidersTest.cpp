/*
 * Checks which inputs a function may be assigned, given the function's prefix and type. The hook
 * made from these two takes its candidates from the channels stored under the highest version of
 * NAPI 19 and then narrows them by prefix class. The tests build chair sets with records, stored
 * NAPIs and channel instances, and compare the offered values with a fixed input list.
 */
#include "KivoCommon/kivoparams/items/FunctionInputItemProviders.h"

#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "tests/common/kivoparams/ChairSetSupport.h"

#include <gtest/gtest.h>

using Kivo::EnumItems;
using KivoTest::ChairParameterSet;
using KivoTest::itemsOf;
using KivoTest::valuesOf;
using KivoTest::weakOf;
using Values = std::vector<uint32_t>;

namespace {

// Inputs of every prefix class: A = low byte 6, 8, 12, 13; B = 1..15 else.
const EnumItems inputs = itemsOf({0, 1, 2, 3, 5, 6, 8, 12, 13, 14, 16, 254});

// NAPI 19 version 1 with channels 1 and 2; version 2 with an unprofiled
// definition first, then the profiled one whose channels count.
std::shared_ptr<ChairParameterSet> chairWithFunctionChannels()
{
    // Channels 1 and 2 sit under version 1 only and must not be offered, as version 2 is higher.
    // The prefixes of the profiled definition are added in descending order, yet results come in
    // the order of the input list.
    auto set = std::make_shared<ChairParameterSet>();
    auto old = set->record(5001, false);
    auto flat = set->record(5002, false);
    flat->editDefinition().profiled = false;
    auto channels = set->record(5003, false);
    set->storeNapi(19, 1, {old});
    set->storeNapi(19, 2, {flat, channels});
    for (uint8_t prefix : {1, 2})
        set->put(5001, false, prefix);
    set->put(5002, false, 4);
    for (uint8_t prefix : {16, 14, 13, 12, 8, 6, 5, 3})
        set->put(5003, false, prefix);
    return set;
}

// The parameter is passed as null, so the outcome rests on the set, the prefix and the type alone.
Values offered(const std::shared_ptr<ChairParameterSet>& set, uint8_t prefix, int type)
{
    return valuesOf(Kivo::enumItemsHookForType(prefix, type)(nullptr, weakOf(set), inputs));
}

} // namespace

TEST(FunctionInputItemProviders, TheFunctionsPrefixNarrowsTheHighestVersionsChannels)
{
    auto set = chairWithFunctionChannels();
    const struct
    {
        const char* what;
        uint8_t prefix;
        int type;
        Values expected;
    } cases[] = {
        {"254: every channel", 254, 0, {0, 3, 5, 6, 8, 12, 13, 14, 16}},
        {"255: class A", 255, 0, {0, 6, 8, 12, 13}},
        {"255 primary input: class A", 255, 1, {0, 6, 8, 12, 13}},
        {"another prefix: class B without 3", 7, 0, {0, 5, 14}},
        {"1: class B", 1, 0, {0, 3, 5, 14}},
        {"2 primary input: class B", 2, 1, {0, 3, 5, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(offered(set, c.prefix, c.type), c.expected);
    }
}

TEST(FunctionInputItemProviders, APrimaryInputAtPrefix3NarrowsProfiles1And2)
{
    auto set = chairWithFunctionChannels();
    // With this flag, prefix 1 drops from 0, 3, 5, 14 to 0 and 3, and prefix 2 as a primary input
    // to 0 alone.
    set->primaryInputAtPrefix3 = true;
    EXPECT_EQ(offered(set, 1, 0), (Values{0, 3}));
    EXPECT_EQ(offered(set, 2, 1), (Values{0}));
    EXPECT_EQ(offered(set, 7, 0), (Values{0, 5, 14})); // other prefixes do not care
}

TEST(FunctionInputItemProviders, CandidatesNeedTheNapiAndAProfiledDefinition)
{
    // Only version 1: its channels.
    auto old = std::make_shared<ChairParameterSet>();
    old->storeNapi(19, 1, {old->record(5001, false)});
    old->put(5001, false, 2);
    old->put(5001, false, 1);
    EXPECT_EQ(offered(old, 254, 0), (Values{0, 1, 2}));

    // Two entries of the highest version: the first one counts.
    auto twice = std::make_shared<ChairParameterSet>();
    twice->storeNapi(19, 2, {twice->record(5001, false)});
    twice->storeNapi(19, 2, {twice->record(5003, false)});
    // Channel 5 belongs to the entry stored first and 6 to the second; the entries are not
    // combined, so 6 is not offered.
    twice->put(5001, false, 5);
    twice->put(5003, false, 6);
    EXPECT_EQ(offered(twice, 254, 0), (Values{0, 5}));

    // The definition without live instances: only 0.
    auto gone = std::make_shared<ChairParameterSet>();
    gone->storeNapi(19, 1, {gone->record(5001, false)});
    // An expired instance counts as no channel. The profiled definition was still found, so item 0
    // remains, unlike in the cases below where even 0 goes.
    gone->record(5001, false)->instances.push_back(std::weak_ptr<Kivo::Parameter>());
    EXPECT_EQ(offered(gone, 254, 0), (Values{0}));

    // No NAPI 19, or no profiled definition in it: nothing.
    auto none = std::make_shared<ChairParameterSet>();
    none->storeNapi(9, 1, {none->record(5001, false)});
    none->put(5001, false, 3);
    EXPECT_EQ(offered(none, 254, 0), Values{});
    auto flat = std::make_shared<ChairParameterSet>();
    auto record = flat->record(5002, false);
    // The live channel at prefix 3 does not help, because its only definition is not profiled.
    record->editDefinition().profiled = false;
    flat->storeNapi(19, 1, {record});
    flat->put(5002, false, 3);
    EXPECT_EQ(offered(flat, 254, 0), Values{});
}
