#pragma once

#include "KivoCommon/kivoparams/navigation/NavOperationData.h"
#include "KivoCommon/kivoparams/navigation/NavTransactionProvider.h"
#include "KivoCommon/kivoparams/navigation/Purpose.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

namespace Kivo {

class Parameter;
class ParameterSet_ParameterInterface;

namespace ControlIO {

// The control-input rules' side of the navigation edits: it keeps the rules
// blob (0x800008 at prefix 1) consistent when functions are duplicated,
// made from a template or deleted, or profiles are deleted (a function is
// named in the rules by its id + 256), and refuses to delete a function
// that a force-to-function rule targets unless the user is above Dealer.
// A rewrite that the metadata database cannot make keeps the old blob.
//
// Thread affinity: a QObject of the parameter set's thread.
class RuleManager : public QObject, public NavTransactionProvider<RuleManager>
{
    Q_OBJECT

public:
    static constexpr const char* navCategory = "kivo.controlio.nav";

    // owner is not owned and must outlive the manager.
    explicit RuleManager(ParameterSet_ParameterInterface* owner);
    ~RuleManager() override;

    // The checks: every edit but a function delete is free of issues.
    uint32_t issuesAddProfile(uint8_t newId, UserProfileTable::ProfilePosition position) const;
    uint32_t issuesDeleteProfile(uint8_t id) const;
    uint32_t issuesAddFunction(uint8_t newId, UserProfileTable::FunctionPosition position, Purpose purpose) const;
    uint32_t issuesDuplicateFunction(uint8_t sourceId, uint8_t newId) const;
    uint32_t issuesMoveFunction(uint8_t functionId, UserProfileTable::FunctionPosition position) const;
    uint32_t issuesDeleteFunction(uint8_t id) const;
    uint32_t issuesDuplicationFromTemplate(uint8_t newId, UserProfileTable::FunctionPosition position) const;

    // The executions (through the transactions only).
    void executeAddProfile(uint8_t newId, UserProfileTable::ProfilePosition position);
    void executeDeleteProfile(uint8_t id);
    void executeAddFunction(uint8_t newId, UserProfileTable::FunctionPosition position, Purpose purpose,
                            const AddFunctionData& data);
    void executeDuplicateFunction(uint8_t sourceId, uint8_t newId);
    void executeMoveFunction(uint8_t functionId, UserProfileTable::FunctionPosition position);
    void executeDeleteFunction(uint8_t id);
    void executeDuplicationFromTemplate(uint8_t newId, UserProfileTable::FunctionPosition position,
                                        const TemplateFunctionData& data);

    // The owner's rules blob parameter; null without one.
    std::shared_ptr<Parameter> rulesParameter() const;

    // A rewritten rules blob and whether the rewrite succeeded.
    struct Edit
    {
        QByteArray blob;
        bool ok = false;
    };

private:
    // Replaces the rules blob with what edit makes of it, unless that fails.
    void rewriteRules(const char* what, const std::function<Edit(const QByteArray&)>& edit);

    ParameterSet_ParameterInterface* m_owner;
};

} // namespace ControlIO
} // namespace Kivo
