#pragma once

namespace Kivo {

class Parameter;

// Whether a change that the user asks for (from QML, a proxy, the GUI
// bridge) may reach the parameter: it is not read-only (ReadOnly, role 14)
// and its editable level (AccessLevel, role 9) is within the user's level.
// The views offer no edit beyond this, but what arrives from them is outside
// input, so the receivers check again before they set a value.
//
// Free functions, reentrant; read the parameter on its own thread.
bool userMayEdit(const Parameter& parameter, int userAccessLevel);
// With the user's current level (AccessLevels).
bool userMayEdit(const Parameter& parameter);

} // namespace Kivo
