#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo {
class Parameter;
class System;
} // namespace Kivo

// A document whose program holds a few Q15.16 parameters made as the
// factory makes them, for the tuning types that read and write thresholds
// and shaping values. GUI thread (the set lives on the caller's thread).
struct TuningScalar
{
    uint32_t baseId;
    uint8_t prefix;
    double minimum;
    double maximum;
    double value;
    QString name;
};

std::shared_ptr<Kivo::System> tuningDocument(const std::vector<TuningScalar>& scalars);
// The parameter of the document's set; null when it has none.
std::shared_ptr<Kivo::Parameter> tuningParameter(const Kivo::System& document, uint32_t baseId, uint8_t prefix);
