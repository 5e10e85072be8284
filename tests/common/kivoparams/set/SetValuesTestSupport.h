#pragma once

// A parameter set on the sample's VOSK2 table with definitions made to
// measure: the value rules of a set are tested on ids the sample lacks.
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <memory>

namespace KivoTest {

class MeasuredSet
{
public:
    MeasuredSet();

    // A Q15.16 definition (limits as doubles, step = resolution) put into
    // the set's store; replaced when the id is there already.
    std::shared_ptr<Kivo::Store::MetaParameter> define(Kivo::PId id, double minimum, double maximum,
                                                       double resolution = 1.0,
                                                       Enums::Parameter_DataType type = Enums::DataType_Q15_16);
    // A test parameter of that definition (defined as 0..100 when missing)
    // at the value, added to the set; not finalised.
    std::shared_ptr<TestParameter> put(Kivo::PId id, double value);
    // A blob parameter (of the blob kind) holding the bytes, added to the set;
    // for ids the sample defines as blobs.
    std::shared_ptr<Kivo::Parameter> putBlob(Kivo::PId id, const QByteArray& bytes);
    // put and a raw word.
    std::shared_ptr<TestParameter> putRaw(Kivo::PId id, int32_t raw);

    std::shared_ptr<Kivo::ParameterSet> set;
};

} // namespace KivoTest
