/*
 * Checks the in-memory table of user profiles and their functions: its byte format, its lookups,
 * its edits and the changed signal that follows them. Bytes enter through fromBytes() and leave
 * through toBytes(), and most tests build a table from the helpers below, edit it and compare
 * single bytes or the whole encoding. A ChangeCounter attached to the table counts signals,
 * because other code learns of edits through them. An edit that finds nothing to address must stay
 * silent, while several edits under one guard must signal once.
 */
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Kivo::UserProfileTable;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// One profile (id 1, flags 0x01) with one drive function (id 1, prefix 1, flags 0x02).
const char* const oneDriveFunction = "01 01 01 01 01 00 00 01 00 02";

// The argument order differs from the byte order of the blob, which is id, input, purpose, prefix,
// a reserved byte and flags.
UserProfileTable::Function function(uint8_t id, uint8_t purpose, uint8_t prefix, uint8_t flags = 0, uint8_t input = 0)
{
    UserProfileTable::Function f;
    f.id = id;
    f.input = input;
    f.purpose = purpose;
    f.prefix = prefix;
    f.flags = flags;
    return f;
}

UserProfileTable::Profile profile(uint8_t id, std::vector<UserProfileTable::Function> functions, uint8_t flags = 0)
{
    UserProfileTable::Profile p;
    p.id = id;
    p.flags = flags;
    p.functions = std::move(functions);
    return p;
}

// Counts the table's changed signals.
struct ChangeCounter
{
    // The connection captures this and has no receiver object to end it, so the counter must stay
    // where it is and must not be destroyed while the table can still signal. The tests declare it
    // after the table.
    explicit ChangeCounter(UserProfileTable& table)
    {
        QObject::connect(&table, &UserProfileTable::changed, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

TEST(UserProfileTable, DecodesAndEncodesTheBlob)
{
    UserProfileTable table;
    ASSERT_TRUE(table.fromBytes(hex(oneDriveFunction)));
    ASSERT_EQ(table.profiles().size(), 1u);
    const UserProfileTable::Function* drive = table.findFunction(1);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->purpose, Enums::Purpose_Drive);
    EXPECT_EQ(drive->prefix, 1);
    EXPECT_EQ(table.toBytes(), hex(oneDriveFunction));
    EXPECT_FALSE(table.isPartial());

    // Bits the table does not use, the reserved byte and a purpose of 0xFF survive.
    const QByteArray odd = hex("02 07 E5 01 09 C5 FF 04 7A E3  08 00 00");
    // Read in order: two profiles; profile 7 with flags E5 and one function, whose id is 09, input
    // C5, purpose FF, prefix 04, reserved byte 7A and flags E3; then profile 8 with no function.
    ASSERT_TRUE(table.fromBytes(odd));
    EXPECT_EQ(table.toBytes(), odd);
    EXPECT_EQ(table.findFunction(9)->purpose, 255);
    // A purpose that has no metaprofile gives an empty optional, though the function itself stays
    // in the table.
    EXPECT_EQ(Kivo::metaProfileIdForPurpose(*table.findFunction(9)), std::nullopt);

    // A table built in memory encodes to the same bytes.
    UserProfileTable built({profile(1, {function(1, Enums::Purpose_Drive, 1, 0x02)}, 0x01)});
    EXPECT_EQ(built.toBytes(), hex(oneDriveFunction));
}

// What is kept are the complete profiles ahead of the bad bytes, not the table's former content. A
// profile whose functions are cut short is dropped whole: two functions need 12 bytes, the case
// has 7, and so 0 profiles remain although the first function is complete.
TEST(UserProfileTable, RejectsMalformedBlobsAndKeepsWhatCameBefore)
{
    const struct
    {
        const char* name;
        const char* bytes;
        bool ok;
        std::size_t profilesKept;
    } cases[] = {
        {"no profile", "00", true, 0},
        {"empty", "", false, 0},
        {"a byte after no profile", "00 00", false, 0},
        {"two announced, one complete", "02 01 01 01 01 00 00 01 00 02", false, 1},
        {"two functions announced, seven bytes", "01 01 00 02 01 00 00 01 00 02 03", false, 0},
        {"truncated profile header", "02 01 00 00 02 00", false, 1},
        {"bytes after the last profile", "01 01 00 00 FF", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Profile 9 stands for the former content; it has to be gone after a failed decoding as
        // well as after a good one.
        UserProfileTable table({profile(9, {function(9, 0, 9)})});
        EXPECT_EQ(table.fromBytes(hex(c.bytes)), c.ok);
        EXPECT_EQ(table.profiles().size(), c.profilesKept);
        // Stray bytes behind the last profile also mark the table as partial, even though its
        // profiles were read in full.
        EXPECT_EQ(table.isPartial(), !c.ok);
        EXPECT_EQ(table.findProfile(9), nullptr);
    }
}

TEST(UserProfileTable, FlagsFollowTheirTable)
{
    UserProfileTable table({profile(1, {function(3, 0, 1, 0x00, 0x05)}, 0x00)});
    ChangeCounter changes(table);

    // Flag 4 is inverted: set while its bit is clear.
    EXPECT_TRUE(table.isFlagSet(4, 3));
    table.setFlag(4, 3, true); // already so
    EXPECT_EQ(changes.count, 0);
    // Clearing an inverted flag sets its bit, here 0x01 of the function's flags.
    table.setFlag(4, 3, false);
    EXPECT_EQ(table.findFunction(3)->flags, 0x01);
    EXPECT_EQ(changes.count, 1);

    const struct
    {
        int32_t flag;
        uint8_t entry;
        // Exactly one of the two member pointers is set in each row; it tells whether entry is a
        // profile id or a function id and which byte holds the bit.
        uint8_t UserProfileTable::Profile::*profileByte;
        uint8_t UserProfileTable::Function::*functionByte;
        uint8_t bit;
    } bits[] = {
        {0, 3, nullptr, &UserProfileTable::Function::flags, 0x02},
        {2, 3, nullptr, &UserProfileTable::Function::input, 0x40},
        {1, 1, &UserProfileTable::Profile::flags, nullptr, 0x04},
        {3, 1, &UserProfileTable::Profile::flags, nullptr, 0x01},
        {6, 1, &UserProfileTable::Profile::flags, nullptr, 0x08},
        {7, 1, &UserProfileTable::Profile::flags, nullptr, 0x10},
    };
    for (const auto& b : bits) {
        SCOPED_TRACE(b.flag);
        EXPECT_FALSE(table.isFlagSet(b.flag, b.entry));
        table.setFlag(b.flag, b.entry, true);
        EXPECT_TRUE(table.isFlagSet(b.flag, b.entry));
        const uint8_t byte = b.profileByte ? table.findProfile(b.entry)->*b.profileByte
                                           : table.findFunction(b.entry)->*b.functionByte;
        EXPECT_EQ(byte & b.bit, b.bit);
        table.setFlag(b.flag, b.entry, false);
        EXPECT_FALSE(table.isFlagSet(b.flag, b.entry));
    }
    // Flag 5 is inverted too.
    EXPECT_TRUE(table.isFlagSet(5, 1));
    table.setFlag(5, 1, false);
    // The exact value also shows that the loop cleared the other four profile bits again.
    EXPECT_EQ(table.findProfile(1)->flags, 0x02);
    // The input's entry value stayed.
    EXPECT_EQ(table.entryValue(3), 5);

    // Nothing to address: no flag, no entry, a flag of the other kind.
    changes.count = 0;
    for (int32_t flag : {-1, 9})
        table.setFlag(flag, 3, true);
    // Flag 0 belongs to functions, and there is no function 7.
    table.setFlag(0, 7, true);
    table.setFlag(1, 3, true); // profile flag, and no profile 3
    EXPECT_EQ(changes.count, 0);
    EXPECT_FALSE(table.isFlagSet(9, 3));
    EXPECT_FALSE(table.isFlagSet(8, 3));
    // Flag 8 has no bit: it never reads set, so setting it always signals.
    table.setFlag(8, 3, true);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(table.isFlagSet(8, 3));
}

TEST(UserProfileTable, EntryValueAndCueAreMaskedToTheirBits)
{
    // The starting bytes have the bits outside both fields set, 0xC0 in the input and 0xE3 in the
    // flags, so an edit that touches them would show.
    UserProfileTable table({profile(1, {function(3, Enums::Purpose_Utility, 2, 0xE3, 0xC0)})});
    ChangeCounter changes(table);

    table.setEntryValue(3, 0xFF); // from the UI: only six bits are the entry value
    EXPECT_EQ(table.findFunction(3)->input, 0xFF);
    // The upper two bits stay: 0xC0 | 0x05 is 0xC5.
    table.setEntryValue(3, 0x05);
    EXPECT_EQ(table.findFunction(3)->input, 0xC5);
    table.setEntryValue(3, 0x05); // unchanged, still a change
    // Unlike setFlag(), setEntryValue() signals even when the value is the same.
    EXPECT_EQ(changes.count, 3);
    table.setEntryValue(9, 1);
    EXPECT_EQ(changes.count, 3);

    // The cue is found by purpose and prefix, not by function id. It fills bits 2 to 4 of the
    // flags: 0xFF & 7 is 7, shifted to 0x1C, and 0xE3 | 0x1C is 0xFF.
    table.setAudibleCueIdentifier(Enums::Purpose_Utility, 2, 0xFF);
    EXPECT_EQ(table.findFunction(3)->flags, 0xFF);
    EXPECT_EQ(table.audibleCueIdentifier(Enums::Purpose_Utility, 2), 7);
    // The masked value 1 is shifted to 0x04, which gives 0xE7.
    table.setAudibleCueIdentifier(Enums::Purpose_Utility, 2, 9); // 9 & 7
    EXPECT_EQ(table.findFunction(3)->flags, 0xE7);
    EXPECT_EQ(changes.count, 5);
    table.setAudibleCueIdentifier(Enums::Purpose_Drive, 2, 1);
    EXPECT_EQ(changes.count, 5);

    table.setAudibleCueIdentifierForAll(0);
    EXPECT_EQ(table.findFunction(3)->flags, 0xE3);
    UserProfileTable empty;
    ChangeCounter emptyChanges(empty);
    empty.setAudibleCueIdentifierForAll(2);
    // The call for all functions signals once even when the table has none.
    EXPECT_EQ(emptyChanges.count, 1);
}

TEST(UserProfileTable, ABatchSignalsOnceAtItsOutermostGuard)
{
    UserProfileTable table({profile(1, {function(3, 0, 1)})});
    ChangeCounter changes(table);
    {
        Util::UniqueUpdater batch = table.uniqueChangeSignaller();
        for (uint8_t value = 1; value <= 3; ++value)
            table.setEntryValue(3, value);
        {
            // Guards nest: the end of the inner one must not signal while the outer one is open,
            // so the count is still 0 after this block.
            Util::UniqueUpdater inner = table.uniqueChangeSignaller();
            table.setFlag(0, 3, true);
            table.setFlag(2, 3, true);
        }
        EXPECT_EQ(changes.count, 0);
    }
    EXPECT_EQ(changes.count, 1);

    // An exception passing the guard still ends the batch with its signal.
    try {
        // Unwinding destroys the guard before the handler is entered, which is when the pending
        // signal goes out.
        Util::UniqueUpdater batch = table.uniqueChangeSignaller();
        table.setEntryValue(3, 9);
        throw std::runtime_error("edit failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(changes.count, 2);
    // A lone edit signals right away again, so the exception left no batch open.
    table.setEntryValue(3, 4);
    EXPECT_EQ(changes.count, 3);

    // The flag and the value of a primary input: one signal.
    table.setFunctionFlagAndValue(3, false, 0x47);
    EXPECT_EQ(changes.count, 4);
    EXPECT_FALSE(table.isFlagSet(2, 3));
    // 0x47 & 0x3F is 7. Bit 0x40 of the value is dropped; it shares the input byte with flag 2 and
    // would otherwise turn on the flag that was just cleared.
    EXPECT_EQ(table.entryValue(3), 7);
    table.setFunctionFlagAndValue(9, true, 1);
    EXPECT_EQ(changes.count, 4);
}

TEST(UserProfileTable, NextFreeIdsAndPrefixesAreTheGapAfterTheLeadingRun)
{
    // As a QObject the table cannot be copied or moved, so the lambda returns the new object
    // directly and it is built in the caller's expression.
    const auto functions = [](std::vector<uint8_t> ids) {
        std::vector<UserProfileTable::Function> list;
        for (uint8_t id : ids)
            list.push_back(function(id, 0, id));
        return UserProfileTable({profile(1, std::move(list))});
    };
    std::vector<uint8_t> all(63);
    for (uint8_t i = 0; i < 63; ++i)
        all[i] = uint8_t(i + 1);
    EXPECT_EQ(functions({2, 3}).nextFreeFunctionId(), uint8_t(1));
    // The order of the ids does not matter: 1 and 2 are taken, 3 is the first gap, and 5 behind it
    // is ignored.
    EXPECT_EQ(functions({5, 1, 2}).nextFreeFunctionId(), uint8_t(3));
    EXPECT_EQ(functions({}).nextFreeFunctionId(), uint8_t(1));
    // Function ids end at 63; with all of them taken there is no value to return.
    EXPECT_EQ(functions(all).nextFreeFunctionId(), std::nullopt);
    all.pop_back(); // 1 to 62 taken: the last id is still free
    EXPECT_EQ(functions(all).nextFreeFunctionId(), uint8_t(63));

    std::vector<UserProfileTable::Profile> profiles;
    for (uint8_t id : {1, 2, 255})
        profiles.push_back(profile(id, {}));
    EXPECT_EQ(UserProfileTable(profiles).nextFreeProfileId(), uint8_t(3));
    profiles.clear();
    for (unsigned id = 1; id <= 252; ++id)
        profiles.push_back(profile(uint8_t(id), {}));
    EXPECT_EQ(UserProfileTable(profiles).nextFreeProfileId(), uint8_t(253)); // the last id is still free
    profiles.push_back(profile(253, {}));
    // New profile ids end at 253: with 1 to 253 taken, 254 is not offered.
    EXPECT_EQ(UserProfileTable(profiles).nextFreeProfileId(), std::nullopt);

    UserProfileTable seating({profile(1, {function(1, 1, 4), function(2, 1, 1), function(3, 0, 3)}),
                              profile(2, {function(4, 1, 2), function(5, 1, 2)})});
    // Prefixes are gathered across profiles and sorted, and the duplicate 2 is kept.
    EXPECT_EQ(seating.prefixesForPurpose(Enums::Purpose_Actuators), (std::vector<uint8_t>{1, 2, 2, 4}));
    // The repeated 2 does not break the run 1, 2, so 3 is next although 4 is taken.
    EXPECT_EQ(seating.nextPrefixForPurpose(Enums::Purpose_Actuators), 3);
    EXPECT_EQ(seating.nextPrefixForPurpose(Enums::Purpose_Drive), 1); // 3 does not start a run
    EXPECT_EQ(seating.nextPrefixForPurpose(Enums::Purpose_Utility), 1);
    EXPECT_EQ(seating.functionCount(), 5);
}

TEST(UserProfileTable, LooksUpAndEditsByLocation)
{
    UserProfileTable table({profile(1, {function(1, 0, 1), function(2, 1, 1)}), profile(2, {function(3, 1, 2)}),
                            profile(255, {})});
    ChangeCounter changes(table);
    EXPECT_EQ(table.profileOfFunction(3), 2);
    // 0 means that no profile holds the function.
    EXPECT_EQ(table.profileOfFunction(9), 0);
    EXPECT_EQ(table.findFunctionByPurposeAndPrefix(Enums::Purpose_Actuators, 2)->id, 3);
    // The key pairs a metaprofile with a prefix; 412550 stands for the seating purpose, so prefix
    // 1 leads to function 2.
    EXPECT_EQ(table.findFunctionByKey({412550, 1})->id, 2);
    EXPECT_EQ(table.findFunctionByKey({123, 1}), nullptr);
    // An unknown key reads as 0, the same as an entry value of 0.
    EXPECT_EQ(table.entryValueByKey({412550, 9}), 0);

    using Location = UserProfileTable::FunctionLocation;
    // Positions use ids, locations use zero-based indices of profile and function. {2, 0} is the
    // start of profile 2, thus {1, 0}; {2, 1} is behind function 2, thus {0, 2}. An unknown id, or
    // a second number other than 0 or 1 such as the 2 below, gives no location.
    EXPECT_EQ(table.functionInsertionPoint({2, 0}), (Location{1, 0}));
    EXPECT_EQ(table.functionInsertionPoint({2, 1}), (Location{0, 2}));
    EXPECT_EQ(table.functionInsertionPoint({9, 1}), std::nullopt);
    EXPECT_EQ(table.functionInsertionPoint({1, 2}), std::nullopt);
    // Id 0 means the front of the table; another id means the place behind that profile.
    EXPECT_EQ(table.profileInsertionPoint({0}), std::size_t(0));
    EXPECT_EQ(table.profileInsertionPoint({2}), std::size_t(2));
    EXPECT_EQ(table.profileInsertionPoint({7}), std::nullopt);

    table.insertFunction(*table.functionInsertionPoint({1, 1}), function(4, 0, 2));
    EXPECT_EQ(table.locateFunction(4), (Location{0, 1}));
    table.insertProfile(*table.profileInsertionPoint({2}), profile(3, {function(5, 3, 1)}));
    EXPECT_EQ(table.locateProfile(3), std::size_t(2));
    // Indices shift with each insertion and removal, so the location is looked up right before it
    // is used.
    table.removeFunction(*table.locateFunction(1));
    table.removeProfile(*table.locateProfile(2));
    EXPECT_EQ(changes.count, 4);
    // Function 4 now leads profile 1, profile 3 has taken the place of profile 2, and profile 255
    // is still last.
    EXPECT_EQ(table.toBytes(), hex("03  01 00 02 04 00 00 02 00 00 02 00 01 01 00 00"
                                   "    03 00 01 05 00 03 01 00 00  FF 00 00"));
    // Out of range: nothing, and no signal.
    table.removeFunction({7, 0});
    // The argument is an index, and 9 lies behind the three remaining profiles.
    table.removeProfile(9);
    table.insertFunction({0, 9}, function(6, 0, 3));
    EXPECT_EQ(changes.count, 4);
}

TEST(UserProfileTable, BuildsOneProfilePerFunctionMetaProfile)
{
    KivoTest::TestParameterSet set;
    const auto make = [&set](uint32_t id, uint32_t metaProfile, uint8_t prefix) {
        Kivo::ParameterDefinition definition;
        definition.id = id;
        definition.profileId = metaProfile;
        return KivoTest::makeTestParameter(set.addMetaParameter(definition), prefix);
    };
    // Profile 9 must vanish, since building replaces the content and does not add to it.
    UserProfileTable table({profile(9, {})});
    // The last entry repeats metaprofile 412550 at prefix 2 under another parameter id and adds no
    // second function. That leaves profile 1 with functions 1 and 2, and profile 2 with function
    // 3: function ids run on across profiles.
    table.buildFromFunctionParameters({make(700, 412550, 1), make(701, 412550, 2), make(50, 455241, 1),
                                       make(700, 412550, 2)});
    EXPECT_EQ(table.toBytes(), hex("02  01 00 02 01 00 01 01 00 00 02 00 01 02 00 00"
                                   "    02 01 01 03 00 00 01 00 00"));
}
