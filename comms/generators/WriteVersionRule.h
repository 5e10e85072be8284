#pragma once

namespace Kivo {
class Connection;
}

namespace KivoComms {

// The decision both first-generation writers take on a 0x50 reply ("V2
// writes only"): the key must offer a programming interface for
// WriteParamsV2.
namespace WriteVersionRule {

// The key of the connection reports a programming interface.
bool keyOffersProgramming(const Kivo::Connection& connection);

// The exact warning of a chair that wants V2 writes through a key that
// cannot carry them.
extern const char* const NoV2WriteWarning;

} // namespace WriteVersionRule

} // namespace KivoComms
