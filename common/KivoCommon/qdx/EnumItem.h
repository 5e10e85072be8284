#pragma once

#include "KivoCommon/NapiData.h"

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <vector>

namespace Kivo {

// One option of an enumerated parameter as the metadata database gives it.
// Items read from the database have an empty icon and section name and are
// not exempt from the NAPI filter; the definition reader sets icons for some
// parameters, and code-built items may be exempt.
//
// Value type, reentrant; carried in QVariant as "Kivo::EnumItem" and, as a
// list, "Kivo::EnumItems".
struct EnumItem
{
    uint32_t value = 0;         // the parameter value that selects the option
    int32_t accessLevel = 0;    // Enums::Parameter_AccessLevel bits; 0 anyone
    QString label;              // translated label
    QString icon;               // icon name, may be empty
    QString sectionName;        // the further text; empty from the database
    std::vector<KivoComms::Blobs::NapiData> napis; // the NAPI versions that offer it
    bool exemptFromNapiFilter = false;

    // Registers both meta-types once; returns the id of "Kivo::EnumItem".
    static int registerMetaTypes();
};

using EnumItems = std::vector<EnumItem>;

} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::EnumItem)
Q_DECLARE_METATYPE(Kivo::EnumItems)
