#include "tests/common/kivoparams/ParameterTestSupport.h"

#include "KivoCommon/qdx/ParameterDefinitionCache.h"

#include <algorithm>
#include <stdexcept>

namespace KivoTest {

using Kivo::ParameterPropertyRole;

Kivo::ParameterDefinition sampleDefinition(uint32_t id, bool isVirtual)
{
    if (!isVirtual) {
        Kivo::ParameterDefinition definition;
        if (!findParameterDefinition(id, definition))
            throw std::runtime_error("no stored definition in the sample");
        return definition;
    }
    for (const Kivo::ParameterDefinition& definition : derivedParameterDefinitionCache()) {
        if (definition.virtualBaseId == id)
            return definition;
    }
    throw std::runtime_error("no derived definition in the sample");
}

std::shared_ptr<Kivo::Parameter> TestParameterSet::findParameter(Kivo::PId id) const
{
    for (const std::shared_ptr<Kivo::Parameter>& parameter : parameters) {
        if (parameter->pid() == id)
            return parameter;
    }
    return nullptr;
}

void TestParameterSet::removeAndForget(const std::shared_ptr<Kivo::Parameter>& parameter)
{
    removed.push_back(parameter);
    parameters.erase(std::remove(parameters.begin(), parameters.end(), parameter), parameters.end());
}

int32_t TestParameterSet::minimumFor(const Kivo::Parameter& parameter, Kivo::ScalarValue& out) const
{
    if (parameter.parameterSet().get() != this)
        return 6;
    out = parameter.metaData().minimum;
    return 2;
}

int32_t TestParameterSet::maximumFor(const Kivo::Parameter& parameter, Kivo::ScalarValue& out) const
{
    if (parameter.parameterSet().get() != this)
        return 6;
    out = parameter.metaData().maximum;
    return 2;
}

std::shared_ptr<Kivo::Store::MetaParameter> TestParameterSet::addMetaParameter(Kivo::ParameterDefinition definition)
{
    auto meta = std::make_shared<Kivo::Store::MetaParameter>(&store(), std::move(definition));
    store().metaParameters.push_back(meta);
    return meta;
}

void TestParameterSet::add(const std::shared_ptr<Kivo::Parameter>& parameter)
{
    parameters.push_back(parameter);
    parameter->metaParameter()->addInstance(parameter);
}

TestParameter::TestParameter(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter(std::move(metaParameter))
{
}

Kivo::Parameter::ScalarData TestParameter::doSetWordValueHook(const QVariant& value)
{
    offered.push_back(value);
    ScalarData data;
    if (decline)
        return data;
    if (value.userType() == Kivo::ScalarValue::metaTypeId())
        data.value = value.value<Kivo::ScalarValue>();
    else if (value.userType() == QMetaType::Bool)
        data.value = Kivo::ScalarValue::fromBool(value.toBool());
    else if (value.canConvert<int>())
        data.value = Kivo::ScalarValue::fromRaw(value.toInt());
    data.validity = parameterSet() ? Kivo::Validity::Valid : Kivo::Validity::Orphan;
    data.dirtyOverride = dirtyOverride;
    return data;
}

void TestParameter::doUpdateWordValueHook(ScalarData&, Kivo::Parameter*, const Kivo::ParameterPropertyRoles*)
{
    depthSeenInUpdate = updateDepth();
}

void TestParameter::doPropertiesHook(Kivo::ParameterProperties& properties) const
{
    putTextIfChanged(properties, ParameterPropertyRole::DisplayValue,
                     hasWordValue() ? QStringLiteral("item %1").arg(wordValue().raw()) : QString());
}

bool TestParameter::isKnownValue(uint32_t value) const
{
    return knownValues.empty() || std::find(knownValues.begin(), knownValues.end(), value) != knownValues.end();
}

Kivo::Validity TestParameter::doValidate(const Kivo::ParameterSet_ParameterInterface*) const
{
    return validation;
}

std::shared_ptr<TestParameter> makeTestParameter(const std::shared_ptr<Kivo::Store::MetaParameter>& meta,
                                                 uint8_t prefix)
{
    auto parameter = std::make_shared<TestParameter>(meta);
    parameter->setPrefix(prefix);
    return parameter;
}

ChangeSpy::ChangeSpy(Kivo::Parameter& parameter)
{
    m_connection = QObject::connect(&parameter, &Kivo::Parameter::dataChanged,
                                    [this](const Kivo::ParameterProperties& changes) { m_payloads.push_back(changes); });
}

ChangeSpy::~ChangeSpy()
{
    QObject::disconnect(m_connection);
}

int ChangeSpy::count() const
{
    return int(m_payloads.size());
}

Kivo::ParameterProperties ChangeSpy::at(int index) const
{
    return m_payloads.at(size_t(index));
}

Kivo::ParameterProperties ChangeSpy::last() const
{
    return m_payloads.empty() ? Kivo::ParameterProperties() : m_payloads.back();
}

bool ChangeSpy::anyHas(Kivo::ParameterPropertyRole role) const
{
    return std::any_of(m_payloads.begin(), m_payloads.end(),
                       [role](const Kivo::ParameterProperties& payload) { return payload.count(role) > 0; });
}

} // namespace KivoTest
