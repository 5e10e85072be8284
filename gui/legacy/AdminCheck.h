#pragma once

#include <memory>

// Whether the user runs the program as an administrator: on Windows, the
// process token's groups hold the Administrators group (a token filtered by
// user account control counts); false when the test fails.
//
// Thread affinity: any thread.
class AdminCheck
{
public:
    virtual ~AdminCheck() = default;
    virtual bool isAdministrator() const = 0;

    // The platform's test; null where there is none. This build has none
    // on Linux, so the legacy removal, which only administrators are
    // offered, never runs there.
    static std::unique_ptr<AdminCheck> forPlatform();
};
