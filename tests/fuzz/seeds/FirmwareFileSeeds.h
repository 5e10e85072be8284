#pragma once

namespace KivoFuzzSeeds {

class SeedFolder;

// Rows of firmware image files in the input form of fuzz_firmware_file:
// whole files of each layout and the unusable ones the reader refuses.
void writeFirmwareFileSeeds(SeedFolder& folder);

} // namespace KivoFuzzSeeds
