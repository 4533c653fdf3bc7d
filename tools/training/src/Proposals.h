#pragma once

#include <iosfwd>
#include <string>

namespace training {

/// Scans each picture with the first `stageCount` stages of a ring file, as the palm detector does.
/// Writes a record for the picture's own window, if it has one, and one for each group of hits,
/// heaviest first: the picture's number, the rank (-1 for its own window), the location as in
/// `readPictures` and the patches of the two networks.
void propose(const std::string& ringPath, size_t stageCount, std::istream& pictures,
             std::ostream& records);

}  // namespace training
