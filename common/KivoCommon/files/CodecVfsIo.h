#pragma once

#include <sqlite3.h>

#include <cstddef>

// The io methods of the page-codec layer's files (CodecVfsFile).
namespace CodecVfsIo {

// Where the lower layer's file starts inside SQLite's allocation.
size_t lowerFileOffset();

} // namespace CodecVfsIo
