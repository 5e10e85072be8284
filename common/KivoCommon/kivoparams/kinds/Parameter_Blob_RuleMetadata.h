#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>

namespace Kivo::ControlIO {

// What the rule metadata remembers of one disabled control input.
struct RuleMetadataEntry
{
    ScalarValue portMode;
    ScalarValue inputType; // the value of (100036, prefix, virtual) when it was remembered
};

// The rule metadata blob (stored 0x800009 at prefix 1): per control-I/O
// channel prefix, the port mode and input type an input had while it is
// disabled, so that the mode in force can still be read and the input
// restored. The byte layout and the edits are the SQL extension's codec
// (sqlext/RuleMetadataCodec.h); this kind only checks the structure.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Blob_RuleMetadata : public Kivo::Parameter_Blob
{
    Q_OBJECT

public:
    explicit Parameter_Blob_RuleMetadata(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Blob(std::move(metaParameter))
    {
    }

    // Valid when well-formed, None when not; the set is not consulted, so a
    // detached parameter is valid too.
    Validity blobValidity(const ParameterSet_ParameterInterface* set, const QByteArray& blob) const override;
};

bool ruleMetadataIsWellFormed(const QByteArray& blob);

// The set's (0x800009, 1, stored) parameter; FailFast when it is missing or
// of another class.
std::shared_ptr<Parameter_Blob_RuleMetadata> findRuleMetadataParameter(const ParameterSet_ParameterInterface& set);

// The first entry of the prefix; none when there is none or the blob is malformed.
std::optional<RuleMetadataEntry> entryFor(const Parameter_Blob_RuleMetadata& parameter, uint8_t prefix);
// Overwrites the prefix's first entry or appends one, and stores the blob.
// A malformed blob (or one that cannot take another record) stays as it is.
void setEntry(Parameter_Blob_RuleMetadata& parameter, uint8_t prefix, const RuleMetadataEntry& entry);
// Removes the prefix's first entry and stores the blob; without one, or
// with a malformed blob, no value is set.
void removeEntry(Parameter_Blob_RuleMetadata& parameter, uint8_t prefix);

} // namespace Kivo::ControlIO
