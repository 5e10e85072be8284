#pragma once

// Small stand-ins for the parameter set and for a scalar parameter kind, and
// definitions taken from the sample metadata database.
#include "KivoCommon/kivoparams/set/MetaDataStore.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include <QLocale>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace KivoTest {

// The stored definition of id in the sample database, or the derived one for
// a virtual base id.
Kivo::ParameterDefinition sampleDefinition(uint32_t id, bool isVirtual = false);

// A parameter set that holds what a test puts into it.
class TestParameterSet : public Kivo::ParameterSet_ParameterInterface
{
public:
    std::shared_ptr<Kivo::Parameter> findParameter(Kivo::PId id) const override;
    bool isPopulated() const override { return populated; }
    std::shared_ptr<Kivo::TreeSource> treeSource() const override { return tree; }
    void removeAndForget(const std::shared_ptr<Kivo::Parameter>& parameter) override;
    KivoComms::Blobs::NapiTableData napiTable() const override { return table; }
    QByteArray napiTableBytes() const override { return table.encode(); }
    const std::vector<std::shared_ptr<Kivo::Parameter>>& parameterList() const override { return parameters; }
    // Like a set without limit rules: the definition's limit (status 2) for
    // its own parameters, 6 for others.
    int32_t minimumFor(const Kivo::Parameter& parameter, Kivo::ScalarValue& out) const override;
    int32_t maximumFor(const Kivo::Parameter& parameter, Kivo::ScalarValue& out) const override;

    // A record owned by this set's store.
    std::shared_ptr<Kivo::Store::MetaParameter> addMetaParameter(Kivo::ParameterDefinition definition);
    void add(const std::shared_ptr<Kivo::Parameter>& parameter);

    std::vector<std::shared_ptr<Kivo::Parameter>> parameters;
    std::vector<std::shared_ptr<Kivo::Parameter>> removed;
    std::shared_ptr<Kivo::TreeSource> tree;
    bool populated = false;
    KivoComms::Blobs::NapiTableData table; // the chair's NAPI table
};

// A scalar kind: accepts ints, bools and ScalarValues (unless told to
// decline), shows the raw word as its display value and validates as told.
class TestParameter : public Kivo::Parameter
{
    Q_OBJECT

public:
    explicit TestParameter(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    ScalarData doSetWordValueHook(const QVariant& value) override;
    void doUpdateWordValueHook(ScalarData& data, Kivo::Parameter* changed,
                               const Kivo::ParameterPropertyRoles* roles) override;
    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    bool isKnownValue(uint32_t value) const override;
    QString debugString() const override { return QStringLiteral("test"); }
    QString debugInfo() const override { return QString(); }
    Kivo::Validity doValidate(const Kivo::ParameterSet_ParameterInterface* set) const override;

    bool decline = false;                             // the set hook declines every value
    int32_t dirtyOverride = -1;                       // what the set hook's record carries
    Kivo::Validity validation = Kivo::Validity::Valid; // what doValidate answers
    std::vector<uint32_t> knownValues;                // empty: every value is known
    std::vector<QVariant> offered;                    // the variants the set hook saw
    int depthSeenInUpdate = -1;
};

// A parameter made as the factory makes it: in a shared pointer, with its id.
std::shared_ptr<TestParameter> makeTestParameter(const std::shared_ptr<Kivo::Store::MetaParameter>& meta,
                                                 uint8_t prefix = 1);

// A parameter of a kind, made as the factory makes it, in a set of its own.
// The sample's texts are read in English.
template<typename Kind = TestParameter>
struct InSet
{
    std::shared_ptr<TestParameterSet> set = std::make_shared<TestParameterSet>();
    std::shared_ptr<Kind> parameter;

    explicit InSet(Kivo::ParameterDefinition definition = sampleDefinition(10), uint8_t prefix = 1)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        parameter = std::make_shared<Kind>(set->addMetaParameter(std::move(definition)));
        parameter->setPrefix(prefix);
        parameter->setParameterSet(set);
        set->add(parameter);
    }
};

// The dataChanged payloads a parameter emits while the spy exists.
class ChangeSpy
{
public:
    explicit ChangeSpy(Kivo::Parameter& parameter);
    ~ChangeSpy();
    ChangeSpy(const ChangeSpy&) = delete;
    ChangeSpy& operator=(const ChangeSpy&) = delete;

    int count() const;
    Kivo::ParameterProperties at(int index) const;
    Kivo::ParameterProperties last() const;
    bool anyHas(Kivo::ParameterPropertyRole role) const;

private:
    std::vector<Kivo::ParameterProperties> m_payloads;
    QMetaObject::Connection m_connection;
};

} // namespace KivoTest
