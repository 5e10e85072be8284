#pragma once

#include <cstdint>
#include <vector>

// The virtual base ids of the user-navigation parameters (the profile and
// function flags and primary inputs that mirror the user profile table), in
// the order the parameter set creates them. Built once per process on first
// call (safe against concurrent first calls) and never changed.
const std::vector<uint32_t>& userNavigationVirtualBaseIds();
