#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Kivo {

// The control-input rules blob (stored 0x800008 at prefix 1). It judges its
// rules with the metadata database's checks and against the set (channel
// parameters, functions, port modes), keeps the issue codes of the last
// evaluation, and after each change of the rules binds the navigation flags
// that follow rule outputs again.
//
// Issue codes, in the order they are found (each at most once): 11 malformed
// blob (alone), 0 invalid ids, 6 shared link, 7 unsupported guarded input,
// 1 / 2 / 3 too many expressions / active inputs / active outputs, 4 missing
// channel parameter, 5 unsupported rule tree, 8 missing function, 9 input
// port mode mismatch, 10 unsupported output port mode. The write check reads
// 1, 2, 3 (too large) and 11 (invalid) from issues().
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Blob_CIORules : public Parameter_Blob
{
    Q_OBJECT

public:
    enum Issue : int32_t {
        InvalidIds = 0,
        TooManyExpressions = 1,
        TooManyActiveInputs = 2,
        TooManyActiveOutputs = 3,
        MissingChannelParameter = 4,
        UnsupportedRuleTree = 5,
        SharedLink = 6,
        UnsupportedGuardedInput = 7,
        MissingFunction = 8,
        InputPortModeMismatch = 9,
        UnsupportedOutputPortMode = 10,
        MalformedRules = 11,
    };

    explicit Parameter_Blob_CIORules(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doValueChangedHook() override;
    // Orphan without a set, Valid without issues, None with some.
    Validity blobValidity(const ParameterSet_ParameterInterface* set, const QByteArray& blob) const override;

    std::vector<int32_t> issues() const { return m_issues; }

private:
    // Evaluates the current rules in the set: the issues, and a ControlIO
    // status carrying a counter that moves with every evaluation that finds
    // some (so listeners hear of it again). Nothing without a set. An edit
    // takes the answer its own validity check just found for the same
    // bytes, so it runs the checks (and logs their findings) once.
    void refreshIssues(bool afterEdit = false);

    struct Evaluation
    {
        QByteArray rules;
        std::vector<int32_t> issues;
    };

    uint8_t m_evaluationCounter = 0;
    std::vector<int32_t> m_issues;
    mutable std::optional<Evaluation> m_editEvaluation;
};

} // namespace Kivo
