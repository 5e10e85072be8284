#pragma once

#include <QLoggingCategory>

// The simulated chair's own log category ("kivo.chairsim"): what it refused
// and the faults it played.
const QLoggingCategory& logChairSim();
