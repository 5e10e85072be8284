#pragma once

#include "sqlext/CodecResult.h"
#include "sqlext/RulesModel.h"

#include <cstdint>
#include <vector>

// Whole-model edits of the rules, behind the SQL edit functions. Each returns
// a new model; the argument is never changed.
//
// Dropping an input treats it as a signal that is never active again, so the
// rules keep their meaning for everything else:
//   - an AND rule that reads it plainly can never fire: it goes;
//   - an AND rule that reads it guarded ("NOT id", always true now) loses
//     that input, and goes only when no input is left;
//   - an OR rule loses a plain read of it and goes when no input is left;
//     one that reads it guarded would always fire and goes instead (off is
//     the safe side);
//   - NOT, BUFFER and unknown operations that read it go.
// A rule that goes takes its link with it: when no other rule produces that
// link, the link is dropped from its readers the same way. Producers of links
// that nothing reads any more after the edit go too.
//
// Dropping an output removes the rules that drive it and, as above, the
// producers only they read; a dropped link output is dropped from its readers.
//
// Stateless; reentrant.
namespace KivoSql {

class RulesEdits
{
public:
    static RulesModel dropInputs(const RulesModel& model, const std::vector<uint16_t>& ids);
    static RulesModel dropOutputs(const RulesModel& model, const std::vector<uint16_t>& ids);
    // Keeps only the rules that a real (non-link) output depends on.
    static RulesModel dropUnreferenced(const RulesModel& model);
    // Every tree that reads a is appended once more, with a replaced by b and
    // fresh links for its own links. Fails when no virtual link is free.
    static CodecResult<RulesModel> duplicateWithSub(const RulesModel& model, uint16_t a, uint16_t b);
    // Every NOT rule whose first input is a becomes a BUFFER with a replaced
    // by b; other rules stay.
    static RulesModel notToBufferWithSub(const RulesModel& model, uint16_t a, uint16_t b);
    // Input a replaced by b in every rule (guarded or not).
    static RulesModel substituteInput(const RulesModel& model, uint16_t a, uint16_t b);
};

} // namespace KivoSql
