// Fuzzes the user profile table as the parameter set decodes and edits it: a
// blob it accepts encodes back byte for byte; a blob it rejects leaves the
// table marked partial; edits from the UI never touch bits outside their own
// field, and the edited table still decodes.
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"

#include <cstdlib>

using Kivo::UserProfileTable;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    UserProfileTable table;
    const bool ok = table.fromBytes(bytes);
    require(table.isPartial() == !ok);
    if (!ok)
        return 0;
    require(table.toBytes() == bytes);

    // Lookups over every id a byte can name.
    for (unsigned id = 0; id < 256; ++id) {
        const uint8_t entry = uint8_t(id);
        if (table.findFunction(entry)) {
            require(table.profileOfFunction(entry) != 0 || table.profileContainingFunction(entry)->id == 0);
            require(table.locateFunction(entry).has_value());
        }
        for (int32_t flag = -1; flag <= 9; ++flag)
            (void)table.isFlagSet(flag, entry);
    }
    (void)table.nextFreeFunctionId();
    (void)table.nextFreeProfileId();
    (void)table.nextPrefixForPurpose(Enums::Purpose_Actuators);

    // UI values at their widest: the flag bits and the kept bit survive.
    if (!table.profiles().empty() && !table.profiles().front().functions.empty()) {
        const UserProfileTable::Function before = table.profiles().front().functions.front();
        table.setEntryValue(before.id, 0xFF);
        table.setAudibleCueIdentifier(before.purpose, before.prefix, 0xFF);
        const UserProfileTable::Function* after = table.findFunction(before.id);
        require((after->input & 0xC0) == (before.input & 0xC0));
        require((after->flags & 0xE3) == (before.flags & 0xE3));
    }
    UserProfileTable again;
    require(again.fromBytes(table.toBytes()));
    return 0;
}
