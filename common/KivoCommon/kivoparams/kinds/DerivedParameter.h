#pragma once

namespace Kivo {

// A parameter that mirrors part of a blob (the user profile table, the
// control-input rules) instead of holding a chair value of its own. Until it
// is bound to its source it keeps its value and never touches the blob.
//
// Interface; implementers share their parameter's thread affinity.
class DerivedParameter
{
public:
    virtual ~DerivedParameter() = default;

    // Bound to its source.
    virtual bool isAttached() const = 0;
};

} // namespace Kivo
