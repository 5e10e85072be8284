#pragma once

namespace KivoFuzzSeeds {

class SeedFolder;

// User profile tables as the program encodes them.
void writeUserProfileTableSeeds(SeedFolder& folder);

} // namespace KivoFuzzSeeds
