#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"

#include <cstdint>
#include <vector>

namespace Kivo {

// The control-input rules blob (stored 0x800008), checked against the set's rules.
// Until its own hooks exist it behaves as Parameter_Blob.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Blob_CIORules : public Parameter_Blob
{
    Q_OBJECT

public:
    explicit Parameter_Blob_CIORules(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Blob(std::move(metaParameter))
    {
    }

    // The issue codes of the last evaluation of the rules; empty until then.
    std::vector<int32_t> issues() const { return m_issues; }

protected:
    std::vector<int32_t> m_issues;
};

} // namespace Kivo
