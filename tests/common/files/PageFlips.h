#pragma once

#include <QByteArray>

#include <vector>

namespace KivoTest {

// Copies of an encrypted database file, one per page after the first, each
// with the last content byte of that page flipped (the byte before the
// page's nonce). The page format has no check of its own, so the flip
// changes exactly that byte of the decoded page: on a page that holds rows
// it is the end of the first row stored there. Empty for a file too short
// to carry a header.
std::vector<QByteArray> withLastContentByteFlipped(const QByteArray& file);

} // namespace KivoTest
