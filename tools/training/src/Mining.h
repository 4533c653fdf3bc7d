#pragma once

#include <string>
#include <vector>

#include "CascadedClassifier.h"
#include "Features.h"
#include "Samples.h"

namespace training {

/// Finds the windows that pass a cascade's stages so far, and measures the next stage's features
/// on them. The result does not depend on the number of threads.
class Miner {
public:
    /// `cascade` has never scanned; without stages it passes every window.
    Miner(const CascadedClassifier& cascade, const ZR::Size& window,
          const std::vector<Feature>& features, unsigned int seed, int threads);
    ~Miner();

    /// At most one window on the palm of each picture of a file.
    Samples minePalms(const std::string& path);

    struct Others {
        Samples training;
        Samples calibration;
        /// How many windows of a scene passed, on average.
        double hitsPerScene = 0;

        bool isFull() const { return training.isFull() && calibration.isFull(); }
    };

    /// Up to `count` windows from a file of scenes, which is gone through again, turned and zoomed,
    /// while too few pass.
    Others mineScenes(const std::string& path, size_t count);

private:
    struct Worker;
    struct Catch;

    template <typename Mine>
    Catch mineBatch(const std::vector<Picture>& pictures, Mine mine);

    size_t featureCount_;
    Random seeds_;
    std::vector<Worker> workers_;
};

}  // namespace training
