/*
 * Builds a small in-memory document from plain numbers and finds parameters in it again. Each
 * scalar becomes a definition, then a meta parameter in the set's store, then a parameter in the
 * set; values are written once the set is finalised, and the set is handed to a new system.
 */
#include "tests/gui/window/TuningDocuments.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/system/System.h"

std::shared_ptr<Kivo::System> tuningDocument(const std::vector<TuningScalar>& scalars)
{
    const std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::createEmpty();
    std::vector<std::shared_ptr<Kivo::Parameter>> added;
    for (const TuningScalar& scalar : scalars) {
        Kivo::ParameterDefinition definition;
        definition.id = scalar.baseId;
        definition.name = scalar.name;
        definition.dataType = Enums::DataType_Q15_16;
        definition.displayType = Enums::ParamDisplayType_Q15_16;
        definition.minimum = Kivo::ScalarValue::fromDouble(scalar.minimum);
        definition.maximum = Kivo::ScalarValue::fromDouble(scalar.maximum);
        // A parameter starts from its minimum as default, so a scalar with minimum 0 and value 5
        // has a value that differs from its default.
        definition.defaultValue = Kivo::ScalarValue::fromDouble(scalar.minimum);
        definition.resolution = 0.1;
        definition.liveUpdatable = true;
        auto meta = std::make_shared<Kivo::Store::MetaParameter>(&set->store(), definition);
        // The store gets the meta parameter before the parameter made from it joins the set.
        set->store().appendMetaParameter(meta);
        std::shared_ptr<Kivo::Parameter> parameter = Kivo::createParameterToAdd(meta, scalar.prefix);
        set->add(parameter);
        added.push_back(parameter);
    }
    set->finaliseParameters(added);
    // One parameter was added for each scalar, in the same order, so index i means the same entry
    // in both lists.
    for (std::size_t i = 0; i < added.size(); ++i)
        added[i]->setReadWordValue(Kivo::ScalarValue::fromDouble(scalars[i].value));
    std::shared_ptr<Kivo::System> document = Kivo::System::create();
    document->setParameterSet(set);
    return document;
}

std::shared_ptr<Kivo::Parameter> tuningParameter(const Kivo::System& document, uint32_t baseId, uint8_t prefix)
{
    const std::shared_ptr<Kivo::ParameterSet> set = document.parameterSet();
    // A document without a set gives null, the same answer as a parameter that is not found.
    return set ? set->findParameter(Kivo::PId(baseId, prefix, false)) : nullptr;
}
