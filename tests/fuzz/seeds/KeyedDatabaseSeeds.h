#pragma once

namespace KivoFuzzSeeds {

class SeedFolder;

// Keyed database files as the page codec writes them, some with the hot
// journal an interrupted transaction leaves, in fuzz_keyed_database's input
// layout (key choice, file length, file, journal).
void writeKeyedDatabaseSeeds(SeedFolder& folder);

} // namespace KivoFuzzSeeds
