// Stepping and display conversion of parameter values, and the orderings
// of parameter lists.
#include "KivoCommon/kivoparams/kinds/Parameter.h"

#include "KivoCommon/kivoparams/values/FailFast.h"

#include <cmath>
#include <limits>
#include <tuple>

namespace Kivo {

namespace {

bool isIntegerKind(Enums::Parameter_DataType type)
{
    switch (type) {
    case Enums::DataType_Integer:
    case Enums::DataType_Integer_DerivedPositionSequenceOrder:
    case Enums::DataType_Integer_PositionAngleTarget:
    case Enums::DataType_Integer_PositionLinearTarget:
        return true;
    default:
        return false;
    }
}

} // namespace

// --- stepping and display conversion ---------------------------------------

double Parameter::step() const
{
    if (m_metaParameter->isEmpty())
        return 0.0;
    return metaData().resolution * metaData().scaler;
}

double Parameter::toDisplayDouble(const Parameter* parameter, ScalarValue value)
{
    const ParameterDefinition& definition = notNull(parameter, "Parameter::toDisplayDouble")->metaData();
    const double number = isIntegerKind(definition.dataType) ? double(value.raw()) : value.toDouble();
    return number * definition.scaler + definition.offset;
}

ScalarValue Parameter::fromDisplayDouble(const Parameter* parameter, double value)
{
    const ParameterDefinition& definition = notNull(parameter, "Parameter::fromDisplayDouble")->metaData();
    if (definition.scaler == 0.0)
        return ScalarValue();
    const double raw = (value - definition.offset) / definition.scaler;
    if (!isIntegerKind(definition.dataType))
        return ScalarValue::fromDouble(raw);
    // Display input comes from QML: NaN has no value, anything else is kept
    // inside the raw word's range before rounding.
    if (std::isnan(raw))
        return ScalarValue();
    constexpr double lowest = double(std::numeric_limits<int32_t>::min());
    constexpr double highest = double(std::numeric_limits<int32_t>::max());
    if (raw <= lowest)
        return ScalarValue::fromRaw(std::numeric_limits<int32_t>::min());
    if (raw >= highest)
        return ScalarValue::fromRaw(std::numeric_limits<int32_t>::max());
    return ScalarValue::fromRaw(int32_t(std::lround(raw)));
}

// --- orderings ------------------------------------------------------------

bool parameterDisplayLess(const std::shared_ptr<Parameter>& a, const std::shared_ptr<Parameter>& b)
{
    const auto key = [](const std::shared_ptr<Parameter>& p) {
        if (!p)
            return std::make_tuple(int32_t(0), int32_t(0), int32_t(0), uint32_t(0), uint32_t(0), uint32_t(0));
        const ParameterDefinition& d = p->metaData();
        const PId id = p->pid();
        return std::make_tuple(d.profileSortOrder, d.sectionSortOrder, d.sortOrder, uint32_t(id.prefix()),
                               id.baseId(), uint32_t(id.isVirtual()));
    };
    return key(a) < key(b);
}

bool parameterPidLess(const Parameter& a, const Parameter& b)
{
    return a.pid() < b.pid();
}

std::vector<uint32_t> relatedMetaParameterIds(const Parameter& parameter)
{
    std::vector<uint32_t> ids;
    for (const std::weak_ptr<Store::MetaParameter>& entry : parameter.metaParameter()->related) {
        if (const std::shared_ptr<Store::MetaParameter> related = entry.lock())
            ids.push_back(related->id());
    }
    return ids;
}

} // namespace Kivo
