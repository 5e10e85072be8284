#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo {
class ParameterSet;
}

namespace KivoTest {

// A program of the sample's market-release vectors (MigrationTestSupport.h)
// without the parameters the generator leaves invalid, so that the set is
// not flagged invalid.
std::shared_ptr<Kivo::ParameterSet> validProgram(const std::vector<int32_t>& vectorIds);

} // namespace KivoTest
