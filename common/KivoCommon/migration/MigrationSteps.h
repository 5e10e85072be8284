#pragma once

#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace Kivo {

class Parameter;
class ParameterSet;

namespace Store {
class NapiVector;
}

// The edits the migrations make to a parameter set, alike for all of them.
// Engine thread; the caller holds the set's recursive mutex where the frame
// asks for it (the set's own operations take it again).
namespace MigrationSteps {

// The set's parameter of that id, created first when the set lacks it; null
// when the metadata has no definition. An existing parameter is reused, so
// a migration never puts a second parameter of one id into the set.
std::shared_ptr<Parameter> create(ParameterSet& set, PId id);
// create, then the definition's default (nothing without a definition).
void createAndDefault(ParameterSet& set, PId id);
// create, then setValue with the value (nothing without a definition).
void createWithValue(ParameterSet& set, PId id, const QVariant& value);
// The parameter's word value set to the raw word; nothing for null.
void setRaw(const std::shared_ptr<Parameter>& parameter, int32_t raw);

// (NAPI name, new version) pairs, applied in order with setNapiVersion.
using VersionEdits = std::initializer_list<std::pair<uint32_t, uint8_t>>;
// Applies the edits to every vector of the set's NAPI store, in store order
// (all edits on one vector, then the next); true when some edit changed a
// version.
bool editVectors(ParameterSet& set, VersionEdits edits);
void forEachVector(ParameterSet& set, const std::function<void(Store::NapiVector&)>& edit);
// setNapiVersion of one name on every vector; true when some vector changed.
bool setVersionEverywhere(ParameterSet& set, uint32_t name, uint8_t version);

// Keeps only the vectors of the release, once each; marks the set modified
// and rebuilds its sorted vector list.
void retainRelease(ParameterSet& set, const QString& release);

// Some entry of the set's current NAPI table has that NAPI name.
bool storeHasNapi(const ParameterSet& set, uint32_t name);
// The table is at the release: its first vector of any market release
// belongs to that release. Vectors of no release do not count, as in the
// checks that count the table's releases; a table of none is at no release.
bool tableIsAtRelease(const KivoComms::Blobs::NapiTableData& table, const QString& release);

// Stores a rules edit in the set's rules blob (0x800008, prefix 1). A failed
// edit or one that gave no blob keeps the old blob (with a warning naming
// where): storing it would drop every control-input rule.
void storeRules(ParameterSet& set, const KivoQDX::RulesEditResult& edit, const char* where);

// The debug line that starts a migration, with the caller's function name.
void announce(const char* function, const char* text);

} // namespace MigrationSteps
} // namespace Kivo
