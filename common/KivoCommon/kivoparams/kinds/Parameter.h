#pragma once

#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/MetaProfile.h"
#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/kivoparams/kinds/ParameterInternalData.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/kinds/PropertyCache.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "KivoCommon/kivoparams/validation/Validation.h"
#include "KivoCommon/kivoparams/values/Validity.h"
#include "KivoCommon/qdx/ParameterDefinition.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Kivo {

class ParameterSet_ParameterInterface;
class TreeNodeSource;

// One parameter of one chair program: an instance of a definition at one
// channel prefix. It holds the value the program has and the value last
// written to (or read from) the chair, its validity and validation status,
// whether it is dirty, and a cache of the properties the tree and the views
// show. Typed kinds change behaviour only through the virtual hooks below; a
// value hook returns a record, the base applies it and publishes the changes
// as one dataChanged map.
//
// Ownership: made in a shared pointer by the factory and owned by its
// parameter set, which it sees only through a weak pointer.
// Thread affinity: the thread of its parameter set (the engine thread), which
// alone changes it. The four values are the exception other threads read
// (the views' queries, the live-diagnostics stream choice): each write of
// them and each value getter holds a small lock of the parameter's own, so
// a getter on any thread returns a whole copy. Holders elsewhere keep weak
// pointers.
class Parameter : public QObject, public std::enable_shared_from_this<Parameter>
{
    Q_OBJECT

public:
    struct Data
    {
        template<typename T>
        using ParameterInternalData = Kivo::ParameterInternalData<T>;
    };
    using ScalarData = ParameterInternalData<ScalarValue>;
    using BlobData = ParameterInternalData<QByteArray>;
    using ApplicabilityHook = std::function<bool(const Parameter&, const ParameterSet_ParameterInterface&)>;

    // A null record is replaced by a fresh default (empty) record.
    explicit Parameter(std::shared_ptr<Store::MetaParameter> metaParameter);
    ~Parameter() override;

    // Virtual operations, in their fixed order.
    Q_INVOKABLE virtual void increment();
    Q_INVOKABLE virtual void decrement();
    // A change elsewhere in the set (changed parameter and roles may be null).
    virtual void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles);
    virtual ScalarData doSetWordValueHook(const QVariant& value);
    virtual BlobData doSetBlobValueHook(const QVariant& value);
    // Puts the value-dependent properties.
    virtual void doPropertiesHook(ParameterProperties& properties) const = 0;
    virtual void doUpdateBlobValueHook(BlobData& data, Parameter* changed, const ParameterPropertyRoles* roles);
    virtual void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles);
    virtual void doFinaliseHook();
    virtual void doValueChangedHook();
    virtual bool isKnownValue(uint32_t value) const;
    // The cached DisplayValue as text.
    virtual QString displayValue() const;
    virtual QString debugString() const = 0;
    virtual QString debugInfo() const = 0;
    virtual QString name() const;
    virtual Validity doValidate(const ParameterSet_ParameterInterface* set) const;
    // Whether doPropertiesHook reads the written value or a dirty flag (its
    // own or another parameter's). markWritten and the written-value setters
    // change nothing else, so a kind that reads neither publishes only its
    // dirty flag there.
    virtual bool propertiesFollowWrittenState() const { return true; }

    // Identity and set-up.
    const ParameterDefinition& metaData() const { return m_metaParameter->definition(); }
    const std::shared_ptr<Store::MetaParameter>& metaParameter() const { return m_metaParameter; }
    // The set's record when the parameter joins a set, the default one when
    // it leaves; null is ignored (a parameter always has a record).
    void setMetaParameter(std::shared_ptr<Store::MetaParameter> meta)
    {
        if (meta)
            m_metaParameter = std::move(meta);
    }
    const std::shared_ptr<Store::MetaProfile>& metaProfile() const { return m_metaProfile; }
    void setMetaProfile(std::shared_ptr<Store::MetaProfile> profile) { m_metaProfile = std::move(profile); }
    std::shared_ptr<ParameterSet_ParameterInterface> parameterSet() const { return m_parameterSet.lock(); }
    // A parameter that joins another set is heard by none until that set
    // finalises it.
    void setParameterSet(const std::shared_ptr<ParameterSet_ParameterInterface>& set)
    {
        m_parameterSet = set;
        if (set.get() != m_heardBy)
            m_heardBy = nullptr;
    }
    // The set its finalise made hear each change of the parameter, after its
    // tree nodes and before the receivers of dataChanged; null for none.
    void setHeardBy(const ParameterSet_ParameterInterface* set) { m_heardBy = set; }
    PId pid() const { return m_pid; }
    // False (nothing changes) while the record is the empty one.
    // withProperties false: the static roles only, the hook's properties
    // left to a later full refresh (a populate's finalise).
    bool setPId(uint32_t baseId, uint8_t prefix, bool withProperties = true);
    bool setPrefix(uint8_t prefix);
    bool updateStaticProperties(bool withProperties = true);
    // A parameter made to join a set next computes no properties until it
    // does (add ends the wait): the first computation that counts is the one
    // made inside the set, so those before it were thrown away.
    void setPropertiesDeferred(bool deferred) { m_propertiesDeferred = deferred; }
    // filling: the set is being filled (populate), so the value update's
    // properties are left to the refresh that follows it.
    Validity finalise(bool filling = false);
    void update(Parameter* changed, const ParameterPropertyRoles* roles);
    int32_t updateDepth() const { return m_updateDepth; }
    uint32_t constraintMinimum() const { return m_constraintMin; }
    uint32_t constraintMaximum() const { return m_constraintMax; }
    int32_t decimals() const { return m_decimals; }
    uint32_t treeUid() const { return m_treeUid; }
    void setTreeUid(uint32_t uid) { m_treeUid = uid; }
    // The tree nodes that show the parameter hear each change first, in the
    // order they came, by a direct call: a connection each cost a tenth of
    // building a tree. A node keeps its parameter and leaves before it goes.
    void addTreeNode(TreeNodeSource* node);
    void removeTreeNode(TreeNodeSource* node);
    // Null when the set is gone or has no tree.
    TreeNodeSource* treeNodeSource() const;

    // Values.
    Q_INVOKABLE void setValue(const QVariant& value);
    void setWordValue(ScalarValue value);
    void setBlobValue(const QByteArray& value);
    // Record what the chair holds. Ignored (false) while the parameter is
    // unvalidated: set the value first (setReadWordValue does both).
    bool setWrittenWordValue(ScalarValue value);
    bool setWrittenBlobValue(const QByteArray& value);
    // A value read from the chair: the value, then the written value; false,
    // with a warning, when the kind declined the value so nothing was recorded.
    bool setReadWordValue(ScalarValue value);
    bool setReadBlobValue(const QByteArray& value);
    void markWritten();
    void clearWrittenValue();
    // Copies taken under the value lock; any thread.
    ScalarValue wordValue() const
    {
        const std::lock_guard<std::mutex> lock(m_valueMutex);
        return m_wordValue;
    }
    QByteArray blobValue() const
    {
        const std::lock_guard<std::mutex> lock(m_valueMutex);
        return m_blobValue;
    }
    ScalarValue writtenWordValue() const
    {
        const std::lock_guard<std::mutex> lock(m_valueMutex);
        return m_writtenWordValue;
    }
    QByteArray writtenBlobValue() const
    {
        const std::lock_guard<std::mutex> lock(m_valueMutex);
        return m_writtenBlobValue;
    }
    bool hasWordValue() const
    {
        const std::lock_guard<std::mutex> lock(m_valueMutex);
        return !m_wordValue.isNull();
    }
    bool isModified() const;
    bool isDirty() const;

    // Validation.
    Validity validate(const ParameterSet_ParameterInterface* set);
    Validity evaluateValidity(const ParameterSet_ParameterInterface* set) const;
    Validity validity() const { return m_validity; }
    bool isValid() const { return m_validity == Validity::Valid; }
    bool isUnvalidated() const { return m_validity == Validity::Unvalidated; }
    bool isNotRecoverable() const;
    const Validation& validationStatus() const { return m_validationStatus; }
    void setValidationStatus(const Validation& status);

    // Stepping and display conversion; a null parameter is a FailFast.
    double step() const;
    static double toDisplayDouble(const Parameter* parameter, ScalarValue value);
    static ScalarValue fromDisplayDouble(const Parameter* parameter, double value);

    // Access and applicability.
    uint32_t editableAccessLevel() const;
    int32_t visibleAccessLevel() const;
    int32_t accessLevel() const;
    // The NAPI (name, version) of each NAPI that still requires the definition.
    std::vector<KivoComms::Blobs::NapiData> requiredNapis() const;
    void updateVisibility();
    const ApplicabilityHook& applicabilityHook() const { return m_applicabilityHook; }

    // Leaving the set (std::bad_weak_ptr when no shared pointer owns it).
    void unregister();
    void removeFromParameterSet(const std::shared_ptr<Store::MetaParameter>& metaParameter);

    // Properties (QML invokables and the cache).
    Q_INVOKABLE void setToDefault();
    Q_INVOKABLE void setToMin();
    Q_INVOKABLE void setToMax();
    using QObject::property;
    QVariant property(ParameterPropertyRole role) const;
    // The cached value without a copy; null when the role was never published.
    const QVariant* findProperty(ParameterPropertyRole role) const
    {
        return m_properties.find(role);
    }
    // The last published value of every role (the tree reads it in one pass).
    const PropertyCache& cachedProperties() const { return m_properties; }
    ParameterProperties properties() const;
    void emitDataChanged(const ParameterProperties& changes);
    void refreshProperties();
    bool updateProperty(ParameterPropertyRole role, const QVariant& value);
    bool setReadOnly(bool readOnly);
    bool setVisible(bool visible);
    bool setLiveUpdatable(bool liveUpdatable);
    bool setAccessLevel(int accessLevel);
    // Helpers for the kinds' property hooks: put the value unless the cache
    // already holds it (an absent cached role counts as different).
    static void updateBoolProperty(const Parameter& parameter, ParameterProperties& changes,
                                   ParameterPropertyRole role, bool value);
    void putTextIfChanged(ParameterProperties& changes, ParameterPropertyRole role, const QString& text) const;
    // The generic form: the cached value is read as T (one that does not
    // convert reads as T's default) and compared with ==; an absent cached
    // role counts as different.
    template<typename T>
    void updatePropertyIfChanged(ParameterProperties& changes, ParameterPropertyRole role, const T& value) const
    {
        const QVariant* cached = findProperty(role);
        if (cached && cached->isValid() && cached->value<T>() == value)
            return;
        changes[role] = QVariant::fromValue(value);
    }

signals:
    void dataChanged(const Kivo::ParameterProperties& changes);

protected:
    struct ChangeFlags
    {
        bool status = false;
        bool validity = false;
        bool value = false;
        bool dirty = false;
    };
    ChangeFlags applyData(const ScalarData& data);
    ChangeFlags applyData(const BlobData& data);
    void emitChanges(const ChangeFlags& flags);

private:
    // To the tree nodes, then the signal's receivers.
    void publish(const ParameterProperties& changes);
    // A change of the written value alone: the properties are computed only
    // for a kind whose properties follow the written state.
    void emitWrittenStateChanges(const ChangeFlags& flags);
    void emitChangedRoles(const ChangeFlags& flags, bool withProperties);
    // Applies a value hook's record to the value and written value of its kind.
    template<typename T, typename Differ>
    ChangeFlags applyRecord(const ParameterInternalData<T>& data, T& value, T& writtenValue, Differ differ);
    bool setSingleRole(ParameterPropertyRole role, const QVariant& value);

    PropertyCache m_properties;
    // The value data. The owner thread reads the four values without the
    // lock (it alone writes them) and writes them under it.
    mutable std::mutex m_valueMutex;
    ScalarValue m_wordValue;
    QByteArray m_blobValue;
    ScalarValue m_writtenWordValue;
    QByteArray m_writtenBlobValue;
    Validity m_validity = Validity::Unvalidated;
    int32_t m_dirtyOverride = -1;
    Validation m_validationStatus;

    int32_t m_decimals = 0;
    std::weak_ptr<ParameterSet_ParameterInterface> m_parameterSet;
    const ParameterSet_ParameterInterface* m_heardBy = nullptr; // compared, never followed
    std::shared_ptr<Store::MetaParameter> m_metaParameter;
    std::shared_ptr<Store::MetaProfile> m_metaProfile;
    PId m_pid;
    uint32_t m_constraintMin = 0;
    uint32_t m_constraintMax = 0;
    uint32_t m_treeUid = 0;
    std::vector<TreeNodeSource*> m_treeNodes;
    int32_t m_updateDepth = 0;
    ApplicabilityHook m_applicabilityHook;
    bool m_propertiesDeferred = false;
};

// Display order: (profile, section, own sort order) of the definitions, then
// prefix, base id and virtual flag. A missing parameter has all keys 0.
bool parameterDisplayLess(const std::shared_ptr<Parameter>& a, const std::shared_ptr<Parameter>& b);
// PId order (stored before virtual, then base id, then prefix).
bool parameterPidLess(const Parameter& a, const Parameter& b);

// The base ids of the still existing definitions that the parameter's
// definition lists as related, in list order.
std::vector<uint32_t> relatedMetaParameterIds(const Parameter& parameter);

} // namespace Kivo
