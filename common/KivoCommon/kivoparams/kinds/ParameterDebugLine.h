#pragma once

#include <QString>

namespace Kivo {

class Parameter;

// The one-line debug text of a parameter:
//   <kind> <prefix>:<base id>, "<name>": <DisplayValue><units> (<validity>)[*]
// kind is the kind's letter ("E" enum, "D" blob ...), the display value the
// cached DisplayValue role as text, "*" marks a dirty parameter.
QString parameterDebugLine(const Parameter& parameter, const QString& kind);

} // namespace Kivo
