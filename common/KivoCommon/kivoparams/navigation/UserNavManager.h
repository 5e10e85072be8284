#pragma once

#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"

#include <QObject>

#include <vector>

namespace Kivo {

class ParameterSet_ParameterInterface;

// The user-navigation side of a parameter set. For now it holds the set's
// decoded user profile table and keeps the table's blob parameter (0x80002A
// at prefix 1) in step with it; the navigation operations come later.
//
// Thread affinity: a QObject of the parameter set's thread.
class UserNavManager : public QObject
{
    Q_OBJECT

public:
    // owner is not owned and must outlive the manager.
    explicit UserNavManager(ParameterSet_ParameterInterface* owner);
    UserNavManager(ParameterSet_ParameterInterface* owner, std::vector<UserProfileTable::Profile> profiles);

    UserProfileTable& userProfileTable() { return m_table; }
    const UserProfileTable& userProfileTable() const { return m_table; }
    // The set's (0x80002A, 1) parameter, or null.
    std::shared_ptr<Parameter> tableParameter() const;

    // The 3-bit field (the audible cue identifier) of every function entry.
    void setFunctionField3ForAll(uint8_t value);

public slots:
    // Writes the table into its blob parameter; nothing without one, and
    // nothing while the table holds only part of a blob that failed to decode.
    void updateBlob();

private:
    ParameterSet_ParameterInterface* m_owner;
    UserProfileTable m_table;
};

} // namespace Kivo
