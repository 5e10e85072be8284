#pragma once

#include <QString>

class AdminCheck;
class LegacyRemovalPrompt;
class UninstallerRunner;
class UninstallRegistry;

// The offer, once per earlier product and user, to run that product's
// quiet uninstaller. The outcome is kept in the user's settings, so a
// product whose state is not NotChecked is never looked at again; a decline
// of the first product leaves the second for the next start.
//
// Thread affinity: GUI thread (it may show message boxes), before the
// main window exists.
class LegacyInstallations
{
public:
    // The settings' values of a product's state (a missing key is 0).
    enum State : unsigned int {
        NotChecked = 0,
        NotInstalled = 1,  // no quiet-uninstall command in its entry
        Declined = 2,
        Removed = 3,       // the uninstaller ended normally with 0
        RemovalFailed = 4, // crashed, another exit code, did not start, or still running after the wait
    };

    struct Product
    {
        const char* settingsKey;
        const char* productCode;
    };
    // In the order they are offered.
    static const Product Products[2];
    static constexpr int UninstallWaitMs = 30000;

    LegacyInstallations(const UninstallRegistry& registry, LegacyRemovalPrompt& prompt, UninstallerRunner& runner);

    // Offers what is still NotChecked and stores the outcomes.
    void conditionallyUninstall();
    State offer(const Product& product);

    static State storedState(const Product& product);

    // main's step: with the platform's administrator test and an
    // administrator, the offer runs on the native registry with message
    // boxes. Returns whether it ran (never on a platform without the test).
    static bool offerAtStart(const AdminCheck* adminCheck);

private:
    const UninstallRegistry& m_registry;
    LegacyRemovalPrompt& m_prompt;
    UninstallerRunner& m_runner;
};
