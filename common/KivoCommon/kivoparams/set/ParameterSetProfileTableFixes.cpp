// Decoding the user profile table while a set is populated, the automatic
// fixes applied then, and their report to the user.
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/PendingEngineRequest.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"

#include <QtGlobal>
#include <QStringList>

#include <algorithm>
#include <array>

namespace Kivo {

namespace {

constexpr uint32_t profileInputId = 2008;
constexpr int32_t followsProfileFlag = 2;
constexpr std::array<uint32_t, 5> functionMetaProfiles{412550, 455241, 946445, 971423, 993777};

// The program's texts are keyed by translation id.
QString translated(const char* id)
{
    return qtTrId(id);
}

} // namespace

std::map<uint8_t, int> ParameterSet::followProfileInputFixes() const
{
    const UserProfileTable& table = m_userNavManager->userProfileTable();
    std::map<uint8_t, int> fixes;
    for (const std::shared_ptr<Parameter>& input : parametersForBaseId(profileInputId)) {
        if (!input || input->pid().isVirtual())
            continue;
        const UserProfileTable::Profile* profile = table.findProfile(input->pid().prefix());
        if (!profile)
            return {}; // a profile input without its profile cancels every correction
        const int value = int(input->wordValue().toUInt());
        for (const UserProfileTable::Function& function : profile->functions) {
            if (table.isFlagSet(followsProfileFlag, function.id) && int(table.entryValue(function.id)) != value)
                fixes[function.id] = value;
        }
    }
    return fixes;
}

bool ParameterSet::parseUserProfileTable(int logLevel)
{
    static const char* const where = "Kivo::ParameterSet::parseUserProfileTable";
    m_followProfileFixApplied = false;
    m_profileInputFlagFixApplied = false;
    UserProfileTable& table = m_userNavManager->userProfileTable();
    table.clear();
    const std::shared_ptr<Parameter> blob = findParameter(PId(userProfileTableBlobId, 1, false));
    if (!blob) {
        Parameters functions;
        for (const std::shared_ptr<Parameter>& parameter : m_parameters) {
            const uint32_t profile = parameter ? parameter->metaData().profileId : 0;
            if (std::find(functionMetaProfiles.begin(), functionMetaProfiles.end(), profile) != functionMetaProfiles.end())
                functions.push_back(parameter);
        }
        table.buildFromFunctionParameters(functions);
        return true;
    }
    if (!table.fromBytes(blob->blobValue())) {
        // A partial table must not be written back over the chair's blob.
        table.clear();
        if (logLevel > 1)
            qCWarning(logKivoCommon()).noquote() << kivoTag(where, 1092) << "failed to parse the user profile table";
        return false;
    }
    const KivoComms::Blobs::NapiTableData napis = napiTable();
    if (Napis::isConstrainedNavigationSystem(napis) && !Napis::doesConfigurationSupportActuators(napis)) {
        const auto& profiles = table.profiles();
        const auto second = std::find_if(profiles.begin(), profiles.end(), [](const auto& p) { return p.id == 2; });
        if (second != profiles.end()) {
            table.removeProfile(std::size_t(second - profiles.begin()));
            m_redundantProfileRemoved = true;
        }
    }
    const ConfigurationValidation::ValidationRuleResults broken =
        ConfigurationValidation::notRecoverableResults(ConfigurationValidation::validateUserProfiles(*this));
    if (!broken.empty()) {
        if (logLevel > 1) {
            for (const ConfigurationValidation::ValidationRuleResult& result : broken)
                qCWarning(logKivoCommon()).noquote() << kivoTag(where, 1117) << "Non Recoverable issue: "
                                                     << ConfigurationValidation::ruleName(int32_t(result.ruleId));
        }
        return false;
    }
    if (Napis::isFlexibleNavigationSystem(napis)) {
        std::vector<uint8_t> unflagged;
        for (const UserProfileTable::Profile& profile : table.profiles()) {
            if (profile.id != 1 && profile.id != 2)
                continue;
            for (const UserProfileTable::Function& function : profile.functions) {
                if (table.entryValue(function.id) == 3 && !table.isFlagSet(followsProfileFlag, function.id))
                    unflagged.push_back(function.id);
            }
        }
        for (uint8_t id : unflagged) {
            table.setFlag(followsProfileFlag, id, true);
            m_profileInputFlagFixApplied = true;
        }
    }
    const std::map<uint8_t, int> fixes = followProfileInputFixes();
    if (!fixes.empty()) {
        m_followProfileFixApplied = true;
        for (const auto& [functionId, value] : fixes)
            table.setEntryValue(functionId, uint8_t(value));
    }
    return true;
}

void ParameterSet::reportAppliedFixes()
{
    if (!m_followProfileFixApplied && !m_redundantProfileRemoved && !m_profileInputFlagFixApplied)
        return;
    QStringList lines{translated("gui.dialog.fixes.common_body")};
    if (m_followProfileFixApplied)
        lines << translated("gui.dialog.fixes.follow_profile");
    if (m_redundantProfileRemoved)
        lines << translated("gui.dialog.fixes.removed_redundant_profile");
    if (m_profileInputFlagFixApplied)
        lines << translated("gui.dialog.fixes.profile_input_flag");
    uint answer = 0; // not read: the dialog only informs
    // The receivers wait for the user: blocking calls into this thread are
    // refused meanwhile.
    const PendingEngineRequest waiting;
    emit askQuestion(translated("gui.dialog.fixes.info_title"), lines.join(QStringLiteral("<br/><br/>")),
                     QStringList{translated("gui.button.ack")}, 0, answer, 2);
}

} // namespace Kivo
