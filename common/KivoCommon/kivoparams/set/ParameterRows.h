#pragma once

#include "KivoCommon/ParameterRecords.h"

#include <QVariantList>

#include <vector>

namespace Kivo {

// Stored rows (maps with "id" and "value", as an image file's tables read)
// as the records a parameter set is populated from. A missing key reads 0 or
// empty; the list order is kept.
std::vector<KivoComms::ScalarParameter> scalarParameterValuesFromRows(const QVariantList& rows);
std::vector<KivoComms::BlobParameter> blobParameterValuesFromRows(const QVariantList& rows);

} // namespace Kivo
