#pragma once

#include <QString>

// The program's identity and the settings read before the application
// object exists. Main thread.
namespace AppIdentity {

constexpr const char* Version = "2025.2.0";
constexpr const char* VersionLong = "2025.2.0.0";
constexpr int Year = 2025;
constexpr const char* SocketName = "com.halvren.KivoStudioPCV3.open";

// Organisation, application name and version, display name, the Fusion
// style and high-DPI scaling.
void setIdentity();
// The "graphics" setting: 1 desktop OpenGL, 2 OpenGL ES, 3 software OpenGL;
// anything else leaves Qt's choice. Returns the attribute set, or -1.
int applyGraphicsSetting();
// The named application properties (after the application object exists).
void setApplicationProperties();

} // namespace AppIdentity
