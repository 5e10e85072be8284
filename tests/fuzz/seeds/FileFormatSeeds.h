#pragma once

namespace KivoFuzzSeeds {

class SeedFolder;

// Application log files and an exported bundle of them, as the log writer
// and the bundle encoder make them, under KivoFuzz::logKeyText().
void writeLogFileSeeds(SeedFolder& folder);
void writeLogBundleSeeds(SeedFolder& folder);
// Stored firmware images as ImageCompression::compress makes them.
void writeImageCompressionSeeds(SeedFolder& folder);
// Replies 0x35 as the access key sends them (sealed with the settings key).
void writeAccessCertificateSeeds(SeedFolder& folder);
// The built-in sample chair and small profiles.
void writeChairProfileSeeds(SeedFolder& folder);

} // namespace KivoFuzzSeeds
