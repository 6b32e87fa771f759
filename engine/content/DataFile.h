#pragma once
// Reading a data file whole, within a size limit: a scene of 50 MB would cost its size many times
// over in memory only to be refused, and a name that leads to a device would never end.
#include <cstddef>
#include <string>

namespace eng {

/// A data file larger than this is refused before it is read.
inline constexpr size_t kDefaultMaxDataFileBytes = size_t{4} << 20;
/// The limit every later read of a data file holds to (`rodaz --max-data-size`); 0 puts back the
/// default.
void setMaxDataFileBytes(size_t bytes);
size_t maxDataFileBytes();
/// Reads the whole file at `path` into `text`. A folder, a file that cannot be read and one
/// above maxDataFileBytes() are refused with "path: why" in `error` (for a file too large, its
/// size and the limit), before any of it is kept in memory.
bool readDataFile(const std::string& path, std::string& text, std::string* error);

} // namespace eng
