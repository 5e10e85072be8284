#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// Blob values cross between Qt byte arrays and the chair-side byte vectors.
// Free functions, reentrant.
namespace Kivo {

std::vector<uint8_t> toByteVector(const QByteArray& bytes);
QByteArray toQByteArray(const std::vector<uint8_t>& bytes);

} // namespace Kivo
