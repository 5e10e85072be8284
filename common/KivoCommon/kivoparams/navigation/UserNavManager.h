#pragma once

#include "KivoCommon/kivoparams/navigation/NavOperationData.h"
#include "KivoCommon/kivoparams/navigation/NavTransactionProvider.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"

#include <QObject>

#include <optional>

#include <vector>

namespace Kivo {

class ParameterSet_ParameterInterface;
class TreeNodeSource;

// The user-navigation side of a parameter set: it holds the set's decoded
// user profile table, keeps the table's blob parameter (0x80002A at prefix
// 1) in step with it, and checks and carries out the navigation edits
// (through the transactions it makes). Every change of the table writes the
// blob first and then spends every transaction made before it.
//
// Thread affinity: a QObject of the parameter set's thread.
class UserNavManager : public QObject, public NavTransactionProvider<UserNavManager>
{
    Q_OBJECT

public:
    static constexpr const char* navCategory = "kivo.usernav.nav";

    // owner is not owned and must outlive the manager.
    explicit UserNavManager(ParameterSet_ParameterInterface* owner);
    UserNavManager(ParameterSet_ParameterInterface* owner, std::vector<UserProfileTable::Profile> profiles);

    UserProfileTable& userProfileTable() { return m_table; }
    const UserProfileTable& userProfileTable() const { return m_table; }
    // The set's (0x80002A, 1) parameter, or null.
    std::shared_ptr<Parameter> tableParameter() const;

    // The 3-bit field (the audible cue identifier) of every function entry.
    void setFunctionField3ForAll(uint8_t value);
    // The same field of the function of that purpose at that prefix (0 when
    // there is none); the value is masked to its three bits.
    uint8_t functionField3(int32_t purpose, uint8_t prefix) const;
    void setFunctionField3(int32_t purpose, uint8_t prefix, uint8_t value);
    // Flag 2 and the entry value (masked to six bits) of the function, with
    // one change of the table.
    void setFunctionFlagAndValue(uint8_t functionId, bool on, uint8_t value);
    // Takes the first profile 2 and its functions out of the table, nothing
    // else (no tree, no parameters).
    void removeSecondProfile();

    // The checks (Enums::NavOperationIssues; every non-zero answer has
    // NOT_SUPPORTED).
    uint32_t issuesAddProfile(uint8_t newId, UserProfileTable::ProfilePosition position) const;
    uint32_t issuesDeleteProfile(uint8_t id) const;
    uint32_t issuesAddFunction(uint8_t newId, UserProfileTable::FunctionPosition position, Purpose purpose) const;
    uint32_t issuesDuplicateFunction(uint8_t sourceId, uint8_t newId) const;
    uint32_t issuesMoveFunction(uint8_t functionId, UserProfileTable::FunctionPosition position) const;
    uint32_t issuesDeleteFunction(uint8_t id) const;
    uint32_t issuesDuplicationFromTemplate(uint8_t newId, UserProfileTable::FunctionPosition position) const;
    // The function would land where it is: at its own place or right after it.
    bool isMoveNoOp(uint8_t functionId, UserProfileTable::FunctionPosition position) const;

    // The executions (through the transactions only, after their check).
    void executeAddProfile(uint8_t newId, UserProfileTable::ProfilePosition position);
    void executeDeleteProfile(uint8_t id);
    void executeAddFunction(uint8_t newId, UserProfileTable::FunctionPosition position, Purpose purpose,
                            const AddFunctionData& data);
    void executeDuplicateFunction(uint8_t sourceId, uint8_t newId);
    void executeMoveFunction(uint8_t functionId, UserProfileTable::FunctionPosition position);
    void executeDeleteFunction(uint8_t id);
    void executeDuplicationFromTemplate(uint8_t newId, UserProfileTable::FunctionPosition position,
                                        const TemplateFunctionData& data);

    // The current item of the input-type parameter (2008) at the prefix.
    std::optional<uint8_t> functionTypeIndex(uint8_t prefix) const;
    // Binds a function's primary input and flags, and a profile's flags and
    // its functions'; false at the first missing or mistyped parameter.
    bool attachFunctionParameters(const UserProfileTable::Function& function, const UserProfileTable::Profile& profile);
    bool attachProfileParameters(const UserProfileTable::Profile& profile);
    // Every user-navigation parameter of the set takes the table's state;
    // false at the first one that is no derived parameter.
    bool refreshDerivedParameters();

public slots:
    // Writes the table into its blob parameter; nothing without one, and
    // nothing while the table holds only part of a blob that failed to decode.
    void updateBlob();

private:
    bool isFlexible() const;
    bool isRestricted() const;
    bool positionExists(UserProfileTable::FunctionPosition position) const;
    // The profile a function position inserts into; null when none.
    const UserProfileTable::Profile* targetProfile(UserProfileTable::FunctionPosition position) const;
    TreeNodeSource* entityTreeNode(int kind, uint8_t id) const;
    void removeEntityNode(TreeNodeSource* node, int32_t metaProfileId, uint8_t prefix);
    // Writes a name the user typed into the function-name blob of the
    // purpose at the prefix; a name the blob cannot hold is refused (logged).
    void writeFunctionName(int32_t purpose, uint8_t prefix, const QByteArray& name);

    ParameterSet_ParameterInterface* m_owner;
    UserProfileTable m_table;
};

} // namespace Kivo
