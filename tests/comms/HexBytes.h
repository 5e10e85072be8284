#pragma once

#include "comms/messages/ByteVector.h"

#include <string>

// Test helpers: "F0 10 00" <-> bytes.
KivoComms::ByteVector hexBytes(const std::string& text);
std::string toHex(const KivoComms::ByteVector& bytes);
