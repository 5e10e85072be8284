#pragma once

#include "KivoCommon/kivoparams/navigation/Purpose.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/UniqueUpdater.h"
#include "sqlext/UserNavigationCodec.h"

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Kivo {

class Parameter;

// The decoded, editable user profile table (blob 0x80002A at prefix 1):
// the profiles in display order and the user functions of each. The blob
// layout is the user navigation codec's; a function's purpose is kept as
// the blob's byte (0xFF reads as 255, not as Enums::Purpose_Unknown).
//
// Edits emit changed unless a batch (uniqueChangeSignaller) is open. A
// decode that fails keeps the profiles read before the fault and marks the
// table partial until the next successful decode or clear, so that no one
// writes the truncated table back to the chair.
//
// Thread affinity: a QObject of the parameter set's thread; no lock of its
// own, changed is emitted synchronously.
class UserProfileTable : public QObject, public UserProfileTable_ParameterInterface
{
    Q_OBJECT

public:
    using Function = KivoSql::UserNavigationFunction;
    using Profile = KivoSql::UserNavigationProfile;

    // Identifies a function the way a parameter definition does.
    struct FunctionKey
    {
        int32_t metaProfileId = 0;
        uint8_t prefix = 0;
    };
    // Kind 0: before the first function of profile id; kind 1: right after
    // function id. Anything else is no position.
    struct FunctionPosition
    {
        uint8_t id = 0;
        int32_t kind = 0;
    };
    // Id 0: before the first profile; else right after profile id.
    struct ProfilePosition
    {
        uint8_t id = 0;
    };
    // Indexes into profiles() and into that profile's functions.
    struct FunctionLocation
    {
        std::size_t profile = 0;
        std::size_t function = 0;
        bool operator==(const FunctionLocation& other) const
        {
            return profile == other.profile && function == other.function;
        }
    };

    explicit UserProfileTable(QObject* parent = nullptr);
    explicit UserProfileTable(std::vector<Profile> profiles, QObject* parent = nullptr);

    // Decoding and encoding (neither emits changed).
    [[nodiscard]] bool fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;
    void clear();
    // Empties the table after a failed decode but keeps it partial, so that
    // an edit made later still does not overwrite the chair's blob.
    void discardPartialProfiles();
    // The last fromBytes failed: the table holds only what came before the fault.
    bool isPartial() const { return m_partial; }
    // One profile per function metaprofile in use, one function per prefix.
    void buildFromFunctionParameters(const std::vector<std::shared_ptr<Parameter>>& parameters);

    // Lookups; none emits.
    const std::vector<Profile>& profiles() const override { return m_profiles; }
    const Profile* findProfile(uint8_t id) const override;
    const Function* findFunction(uint8_t id) const;
    const Function* findFunctionByKey(const FunctionKey& key) const;
    const Function* findFunctionByPurposeAndPrefix(int32_t purpose, uint8_t prefix) const;
    const Profile* profileContainingFunction(uint8_t functionId) const;
    uint8_t profileOfFunction(uint8_t functionId) const override;
    uint8_t entryValue(uint8_t functionId) const override;
    uint8_t entryValueByKey(const FunctionKey& key) const;
    uint8_t entryValueForKey(int32_t metaProfileId, uint8_t prefix) const override
    {
        return entryValueByKey(FunctionKey{metaProfileId, prefix});
    }
    bool isFlagSet(int32_t flagId, uint8_t entryId) const override;
    uint8_t audibleCueIdentifier(int32_t purpose, uint8_t prefix) const override;
    uint8_t functionCount() const;
    std::vector<uint8_t> prefixesForPurpose(int32_t purpose) const;
    // The first prefix after the run 1, 2, 3, ...; 0 once 1..255 are all taken.
    uint8_t nextPrefixForPurpose(int32_t purpose) const;
    std::optional<uint8_t> nextFreeFunctionId() const;
    std::optional<uint8_t> nextFreeProfileId() const;
    std::optional<FunctionLocation> locateFunction(uint8_t id) const;
    std::optional<FunctionLocation> functionInsertionPoint(const FunctionPosition& position) const;
    std::optional<std::size_t> locateProfile(uint8_t id) const;
    std::optional<std::size_t> profileInsertionPoint(const ProfilePosition& position) const;

    // Edits; a location or position out of range changes nothing.
    void insertFunction(const FunctionLocation& location, const Function& function);
    void insertProfile(std::size_t position, const Profile& profile);
    void removeFunction(const FunctionLocation& location);
    void removeProfile(std::size_t position);
    // The low six bits of the function's input; value is masked to them.
    void setEntryValue(uint8_t functionId, uint8_t value);
    void setFlag(int32_t flagId, uint8_t entryId, bool on) override;
    // Bits 2-4 of the function's flags; value is masked to 0..7.
    void setAudibleCueIdentifier(int32_t purpose, uint8_t prefix, uint8_t value) override;
    void setAudibleCueIdentifierForAll(uint8_t value);
    // Flag 2 and the entry value under one changed; nothing for an absent function.
    void setFunctionFlagAndValue(uint8_t functionId, bool flag, uint8_t value) override;

    // Edits while the outermost guard lives emit nothing; its release emits
    // changed once (also when an exception passes).
    Util::UniqueUpdater uniqueChangeSignaller();

signals:
    void changed();

private:
    Function* mutableFunction(uint8_t id);
    Function* mutableFunctionByPurposeAndPrefix(int32_t purpose, uint8_t prefix);
    Profile* mutableProfile(uint8_t id);
    void notify();

    std::vector<Profile> m_profiles;
    bool m_batching = false;
    bool m_partial = false;
};

// The metaprofile of the function's purpose; none outside 0..4.
std::optional<int32_t> metaProfileIdForPurpose(const UserProfileTable::Function& function);

} // namespace Kivo
