/*
 * Carries navigation edits over into the rules blob. The issues functions answer with a bit mask
 * before an edit, and of these only the function delete can object. The deletes and duplications
 * then go through rewriteRules, which reads the current blob, lets the metadata database rewrite
 * it and stores a usable result; adding and moving leave the blob alone. No copy of the rules is
 * held between calls, since the parameter is looked up anew through the owner each time.
 */
#include "KivoCommon/kivoparams/rules/RuleManager.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/qdx/KivoQDX.h"

namespace Kivo::ControlIO {

namespace {

constexpr uint32_t rulesBlobId = 0x800008;
// A user function in the rules.
constexpr uint16_t functionOffset = 256;

// Any result code other than OK counts as a failure, and rewriteRules then ignores the blob that
// came with it.
RuleManager::Edit editOf(const KivoQDX::RulesEditResult& result)
{
    return {result.blob, result.result == KivoQDX::OK};
}

} // namespace

RuleManager::RuleManager(ParameterSet_ParameterInterface* owner)
    : m_owner(owner)
{
}

RuleManager::~RuleManager() = default;

std::shared_ptr<Parameter> RuleManager::rulesParameter() const
{
    // Null both without an owner and when the owner finds no such parameter, so callers must test
    // the result before using it.
    return m_owner ? m_owner->findParameter(PId(rulesBlobId, 1, false)) : nullptr;
}

uint32_t RuleManager::issuesAddProfile(uint8_t, UserProfileTable::ProfilePosition) const
{
    return Enums::NavOperationIssues_NONE;
}

uint32_t RuleManager::issuesDeleteProfile(uint8_t) const
{
    return Enums::NavOperationIssues_NONE;
}

uint32_t RuleManager::issuesAddFunction(uint8_t, UserProfileTable::FunctionPosition, Purpose) const
{
    return Enums::NavOperationIssues_NONE;
}

uint32_t RuleManager::issuesDuplicateFunction(uint8_t, uint8_t) const
{
    return Enums::NavOperationIssues_NONE;
}

uint32_t RuleManager::issuesMoveFunction(uint8_t, UserProfileTable::FunctionPosition) const
{
    return Enums::NavOperationIssues_NONE;
}

uint32_t RuleManager::issuesDeleteFunction(uint8_t id) const
{
    const std::shared_ptr<Parameter> rules = rulesParameter();
    // A missing rules parameter is handled as an empty blob, so the query below still runs.
    const QByteArray blob = rules ? rules->blobValue() : QByteArray();
    // The query takes the plain function id, without the offset of 256 that the duplications add.
    if (!KivoQDX::instance().ruleFunctionOutputUserFunctions(blob, id))
        return Enums::NavOperationIssues_NONE;
    // Above Dealer the delete goes ahead and drops the rule outputs.
    if (int(AccessLevels::instance()->currentAccessLevel()) > int(Enums::AccessLevel_Dealer))
        return Enums::NavOperationIssues_NONE;
    // Both bits are set together, so a caller has to test for a bit and not compare the mask with
    // a single value. A user at exactly Dealer level also ends up here, since the comparison above
    // is strict.
    return Enums::NavOperationIssues_CANNOT_DELETE_FUNCTION_BECAUSE_IT_IS_TARGET_OF_FORCE_TO_FUNCTION_RULE
           | Enums::NavOperationIssues_NOT_SUPPORTED;
}

uint32_t RuleManager::issuesDuplicationFromTemplate(uint8_t, UserProfileTable::FunctionPosition) const
{
    return Enums::NavOperationIssues_NONE;
}

void RuleManager::executeAddProfile(uint8_t, UserProfileTable::ProfilePosition) {}

void RuleManager::executeDeleteProfile(uint8_t id)
{
    rewriteRules("delete profile", [id](const QByteArray& rules) {
        return editOf(KivoQDX::instance().navOperation_userProfileDeletion(rules, id));
    });
}

void RuleManager::executeAddFunction(uint8_t, UserProfileTable::FunctionPosition, Purpose, const AddFunctionData&) {}

void RuleManager::executeDuplicateFunction(uint8_t sourceId, uint8_t newId)
{
    // Both ids are shifted into the range the rules use for functions: source 3 and copy 9 are
    // passed as 259 and 265. An 8-bit id gives at most 511, so the cast to 16 bits loses nothing.
    rewriteRules("duplicate function", [sourceId, newId](const QByteArray& rules) {
        return editOf(KivoQDX::instance().duplicateRulesWithSub(rules, uint16_t(sourceId + functionOffset),
                                                                uint16_t(newId + functionOffset)));
    });
}

void RuleManager::executeMoveFunction(uint8_t, UserProfileTable::FunctionPosition) {}

void RuleManager::executeDeleteFunction(uint8_t id)
{
    rewriteRules("delete function", [id](const QByteArray& rules) {
        return editOf(KivoQDX::instance().navOperation_userFunctionDeletion(rules, id));
    });
}

void RuleManager::executeDuplicationFromTemplate(uint8_t newId, UserProfileTable::FunctionPosition,
                                                 const TemplateFunctionData& data)
{
    // The source of the rules is the template named by data.input; if the owner does not know it,
    // the rules stay untouched and the new function gets none from here.
    const TreeNodeData_NavEntity* templateEntity = m_owner ? m_owner->navEntity(data.input) : nullptr;
    if (!templateEntity)
        return;
    const uint8_t templateId = templateEntity->entityId();
    rewriteRules("duplicate template function", [templateId, newId](const QByteArray& rules) {
        return editOf(KivoQDX::instance().duplicateRulesWithSub(rules, uint16_t(templateId + functionOffset),
                                                                uint16_t(newId + functionOffset)));
    });
}

// The name in what is used for the log message alone. The callback runs at most once and before
// this returns, and not at all without a rules parameter.
void RuleManager::rewriteRules(const char* what, const std::function<Edit(const QByteArray&)>& edit)
{
    const std::shared_ptr<Parameter> rules = rulesParameter();
    if (!rules)
        return;
    const QByteArray old = rules->blobValue();
    const Edit edited = edit(old);
    // Storing an empty or failed result would lose every rule of the chair.
    if (!edited.ok || (edited.blob.isEmpty() && !old.isEmpty())) {
        // An empty result for an empty blob does not come here, as there were no rules to lose. A
        // filled blob that comes back empty does, and the caller learns nothing of it beyond this
        // log line.
        qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::ControlIO::RuleManager::rewriteRules", __LINE__)
                                             << what << "could not rewrite the rules; they are kept as they were";
        return;
    }
    // The result is stored even when it equals the old blob; no comparison is made here.
    rules->setBlobValue(edited.blob);
}

} // namespace Kivo::ControlIO
