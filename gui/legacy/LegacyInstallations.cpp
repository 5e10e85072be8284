#include "gui/legacy/LegacyInstallations.h"

#include "gui/legacy/AdminCheck.h"
#include "gui/legacy/LegacyRemovalPrompt.h"
#include "gui/legacy/UninstallRegistry.h"
#include "gui/legacy/UninstallerRunner.h"

#include "KivoCommon/LogCategories.h"

#include <QSettings>

// The earlier products' uninstall codes are the maker's; these stand in
// until a deployment's build sets them.
const LegacyInstallations::Product LegacyInstallations::Products[2] = {
    {"kspcXXto2X_Installation", "00000000-0000-0000-0000-000000000001"},
    {"kspc3Xto42_Installation", "00000000-0000-0000-0000-000000000002"},
};

LegacyInstallations::LegacyInstallations(const UninstallRegistry& registry, LegacyRemovalPrompt& prompt,
                                         UninstallerRunner& runner)
    : m_registry(registry)
    , m_prompt(prompt)
    , m_runner(runner)
{
}

LegacyInstallations::State LegacyInstallations::storedState(const Product& product)
{
    return State(QSettings().value(QLatin1String(product.settingsKey), 0u).toUInt());
}

void LegacyInstallations::conditionallyUninstall()
{
    for (const Product& product : Products) {
        if (storedState(product) != NotChecked)
            continue;
        const State state = offer(product);
        QSettings().setValue(QLatin1String(product.settingsKey), unsigned(state));
        if (state == Declined)
            return;
    }
}

LegacyInstallations::State LegacyInstallations::offer(const Product& product)
{
    const UninstallRegistry::Entry entry = m_registry.entry(QLatin1String(product.productCode));
    if (entry.quietUninstallString.isEmpty())
        return NotInstalled;
    if (!m_prompt.confirmRemoval(entry.displayName))
        return Declined;
    int exitCode = -1;
    const UninstallerRunner::Outcome outcome = m_runner.run(entry.quietUninstallString, UninstallWaitMs, &exitCode);
    if (outcome == UninstallerRunner::Outcome::Finished)
        return Removed;
    // Also when it never started or is still running: offering it again
    // would start a second uninstaller over the first.
    qCWarning(logMain()).noquote().nospace()
        << kivoTag("conditionallyUninstallLegacyInstallations", 301) << " Failed to uninstall " << entry.displayName
        << "\n    " << entry.quietUninstallString << "\nreturned with error code " << exitCode;
    return RemovalFailed;
}

bool LegacyInstallations::offerAtStart(const AdminCheck* adminCheck)
{
    if (!adminCheck || !adminCheck->isAdministrator())
        return false;
    NativeUninstallRegistry registry;
    MessageBoxRemovalPrompt prompt;
    ProcessUninstallerRunner runner;
    LegacyInstallations(registry, prompt, runner).conditionallyUninstall();
    return true;
}
