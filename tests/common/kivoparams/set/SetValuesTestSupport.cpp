#include "tests/common/kivoparams/set/SetValuesTestSupport.h"

#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"

namespace KivoTest {

MeasuredSet::MeasuredSet() : set(vosk2Set()) {}

std::shared_ptr<Kivo::Store::MetaParameter> MeasuredSet::define(Kivo::PId id, double minimum, double maximum,
                                                                double resolution, Enums::Parameter_DataType type)
{
    Kivo::Store::MetaDataStore& store = set->store();
    if (const std::shared_ptr<Kivo::Store::MetaParameter> old = store.findMetaParameter(Kivo::PId(id.baseId(), 0, id.isVirtual())))
        store.eraseMetaParameter(old.get());
    Kivo::ParameterDefinition definition = sampleDefinition(10);
    definition.isVirtual = id.isVirtual();
    definition.id = id.isVirtual() ? 0 : id.baseId();
    definition.virtualBaseId = id.isVirtual() ? id.baseId() : 0;
    definition.dataType = type;
    definition.minimum = Kivo::ScalarValue::fromDouble(minimum);
    definition.maximum = Kivo::ScalarValue::fromDouble(maximum);
    definition.resolution = resolution;
    definition.scaler = 1.0;
    definition.profiled = false;
    definition.profileId = 0;
    definition.liveUpdatable = false;
    auto meta = std::make_shared<Kivo::Store::MetaParameter>(&store, definition);
    store.appendMetaParameter(meta);
    return meta;
}

std::shared_ptr<TestParameter> MeasuredSet::putRaw(Kivo::PId id, int32_t raw)
{
    std::shared_ptr<Kivo::Store::MetaParameter> meta =
        set->store().findMetaParameter(Kivo::PId(id.baseId(), 0, id.isVirtual()));
    if (!meta)
        meta = define(id, 0.0, 100.0);
    const std::shared_ptr<TestParameter> parameter = makeTestParameter(meta, id.prefix());
    if (parameter->pid() != id)
        return nullptr;
    parameter->setWordValue(Kivo::ScalarValue::fromRaw(raw));
    return set->add(parameter) ? parameter : nullptr;
}

std::shared_ptr<TestParameter> MeasuredSet::put(Kivo::PId id, double value)
{
    return putRaw(id, Kivo::ScalarValue::rawFromDouble(value));
}

std::shared_ptr<Kivo::Parameter> MeasuredSet::putBlob(Kivo::PId id, const QByteArray& bytes)
{
    std::shared_ptr<Kivo::Store::MetaParameter> meta =
        set->store().findMetaParameter(Kivo::PId(id.baseId(), 0, id.isVirtual()));
    if (!meta)
        meta = define(id, 0.0, 0.0, 1.0, Enums::DataType_Blob);
    const auto parameter = std::make_shared<Kivo::Parameter_Blob>(meta);
    parameter->setPrefix(id.prefix());
    parameter->setBlobValue(bytes);
    return set->add(parameter) ? parameter : nullptr;
}

} // namespace KivoTest
