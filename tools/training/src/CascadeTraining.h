#pragma once

#include <iosfwd>
#include <string>

namespace training {

struct CascadeJob {
    /// 0, 1 or 2: the cascade for -30, 0 or 30 degrees.
    int index = 0;
    /// Files of pictures.
    std::string palms;
    std::string heldOutPalms;
    std::string scenes;
    /// Windows without a palm for each stage.
    size_t otherCount = 0;
    unsigned int seed = 0;
    int threads = 1;
};

/// Trains one cascade of the built-in ring, and writes it in the form it has in a ring file.
void trainCascade(const CascadeJob& job, std::ostream& output, std::ostream& log);

}  // namespace training
