#pragma once

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "KivoCommon/qdx/EnumItem.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace Kivo {

// The metadata of one parameter id as the metadata database describes it:
// read once per process into the stored and the derived definition lists
// (ParameterDefinitionCache.h) and shared from there. A parameter in several
// menu sections or metaprofiles has one definition per pairing.
//
// The defaults are those of a fresh record; a definition read from a row
// overwrites most of them, so a NULL column gives 0, 0.0, false or empty.
//
// Value type, reentrant.
struct ParameterDefinition
{
    uint32_t id = 0;                          // metaparameter.parameter_id; 0 in derived definitions
    uint32_t virtualBaseId = 0;               // derived definitions: their id (1 and 2 are built in code)
    bool isVirtual = false;                   // true in every derived definition
    std::vector<uint32_t> sourceParameterIds; // stored ids a derived definition is computed from
    QString name;                             // translated
    QString units;
    Enums::Parameter_DataType dataType = Enums::DataType_Q15_16;
    Enums::ParamDisplayType displayType = Enums::ParamDisplayType_Q15_16;
    int32_t editableAccessLevel = Enums::AccessLevel_Dealer;
    int32_t visibleAccessLevel = Enums::AccessLevel_Any;
    bool liveUpdatable = false;
    bool profiled = false;                    // one value per channel
    ScalarValue minimum;
    ScalarValue maximum;
    ScalarValue defaultValue;
    QByteArray blobDefault;
    double resolution = 1.0;                  // step of the displayed value
    QString help;                             // translated
    int32_t sortOrder = 0;                    // order within its section
    uint32_t constraintMax = 0;               // id bounding this one from above; 0 none
    uint32_t constraintMin = 0;               // id bounding this one from below; 0 none
    double scaler = 1.0;                      // raw value to displayed value
    double offset = 0.0;
    int32_t sectionSortOrder = 0;
    QString sectionName;                      // translated
    uint32_t sectionId = 0;
    int32_t profileSortOrder = 0;
    QString profileName;                      // translated metaprofile name
    uint32_t profileId = 0;                   // metaprofile id
    uint32_t advancedParamID = 0;             // 0 none
    bool wellFormednessExempt = false;
    EnumItems enumItems;
};

using ParameterDefinitions = std::vector<ParameterDefinition>;

} // namespace Kivo
