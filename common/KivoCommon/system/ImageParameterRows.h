#pragma once

#include <QVariantList>

namespace Kivo {

class ParameterSet;

// The "scalar" and "blob" rows of a configuration image for one parameter
// set, shared by every writer of images: each stored (not virtual)
// parameter in the set's order, blobs by bytes, the rest as their raw
// Q15.16 word; then the set's NAPI table as the last blob row, under its
// NAPI-table id, when the set has one.
//
// Reads the set through its engine-thread list: call it on the thread that
// may read the set's parameters.
void addImageParameterRows(const ParameterSet& set, QVariantList& scalars, QVariantList& blobs);

} // namespace Kivo
