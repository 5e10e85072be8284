/*
 * Builds user profile tables in memory, encodes them with toBytes() and stores the results as
 * seeds. They grow from a table without profiles to one with forty functions, and the last seed is
 * a shortened copy of the largest encoding.
 */
#include "tests/fuzz/seeds/UserProfileTableSeeds.h"

#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "tests/fuzz/seeds/SeedFolder.h"

namespace KivoFuzzSeeds {

namespace {

using Kivo::UserProfileTable;

// The arguments are plain bytes, so swapped ones compile unnoticed, and prefix comes before input
// here. function(2, Enums::Purpose_Actuators, 1, 0x80, 0xE2) sets prefix 1, input 0x80 and flags
// 0xE2.
UserProfileTable::Function function(uint8_t id, uint8_t purpose, uint8_t prefix, uint8_t input, uint8_t flags)
{
    UserProfileTable::Function f;
    f.id = id;
    f.input = input;
    f.purpose = purpose;
    f.prefix = prefix;
    f.flags = flags;
    return f;
}

} // namespace

void writeUserProfileTableSeeds(SeedFolder& folder)
{
    folder.write(QStringLiteral("empty_table.bin"), UserProfileTable().toBytes());

    UserProfileTable drive({UserProfileTable::Profile{1, 0x01, {function(1, Enums::Purpose_Drive, 1, 0, 0x02)}}});
    folder.write(QStringLiteral("one_drive_function.bin"), drive.toBytes());

    // Every purpose, the template and attendant profiles, kept bits set.
    UserProfileTable mixed({UserProfileTable::Profile{1, 0x1D,
                                                      {function(1, Enums::Purpose_Drive, 1, 0x45, 0x0E),
                                                       function(2, Enums::Purpose_Actuators, 1, 0x80, 0xE2)}},
                            UserProfileTable::Profile{2, 0x02, {function(3, Enums::Purpose_Utility, 2, 0x07, 0x13)}},
                            UserProfileTable::Profile{254, 0x00,
                                                      {function(4, Enums::Purpose_MouseMover, 1, 0, 0x02),
                                                       function(5, Enums::Purpose_SwitchControl, 1, 0, 0x02),
                                                       function(6, 0xFF, 9, 0x3F, 0xFF)}},
                            UserProfileTable::Profile{255, 0xE0, {}}});
    // Function ids run on from 1 to 6 across the profiles, and profile 255 has no functions at
    // all, so an empty list is encoded as well.
    folder.write(QStringLiteral("all_purposes.bin"), mixed.toBytes());

    // Forty functions in two profiles, as a large program holds them.
    std::vector<UserProfileTable::Function> first;
    std::vector<UserProfileTable::Function> second;
    // Ids 1 to 20 go to the first profile, 21 to 40 to the second. Purposes cycle through 0 to 4,
    // and two neighbouring ids share a prefix: 1 and 2 get 1, 39 and 40 get 20.
    for (uint8_t id = 1; id <= 40; ++id)
        (id <= 20 ? first : second).push_back(function(id, uint8_t(id % 5), uint8_t((id + 1) / 2), 0, 0x02));
    UserProfileTable large({UserProfileTable::Profile{1, 0x00, first}, UserProfileTable::Profile{2, 0x01, second}});
    folder.write(QStringLiteral("forty_functions.bin"), large.toBytes());
    // Cut inside the second profile: the table must not be taken as whole.
    folder.write(QStringLiteral("cut_in_second_profile.bin"), large.toBytes().left(130));
}

} // namespace KivoFuzzSeeds
