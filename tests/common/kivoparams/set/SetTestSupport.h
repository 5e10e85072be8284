#pragma once

// Helpers of the parameter-set tests: tables and sets made on the sample
// metadata database.
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/qdx/ParameterDefinition.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <memory>
#include <vector>

namespace Kivo {
class ParameterSet;
}

namespace KivoTest {

// A table with leading byte 1.
KivoComms::Blobs::NapiTableData tableOf(std::vector<KivoComms::Blobs::NapiVector> vectors);

// A set of the VOSK2 type, whose metadata the sample holds in full; texts in English.
std::shared_ptr<Kivo::ParameterSet> vosk2Set();

// A test kind on the set's record of that id (not added); null without one.
std::shared_ptr<TestParameter> parameterOf(Kivo::ParameterSet& set, uint32_t baseId, uint8_t prefix,
                                           bool isVirtual = false);

// The sample's cached definitions, stored and derived, without the one of id
// (of the derived ones, matched by virtual base id, when isVirtual).
void cachedDefinitionsWithout(uint32_t id, bool isVirtual, Kivo::ParameterDefinitions& stored,
                              Kivo::ParameterDefinitions& derived);

} // namespace KivoTest
