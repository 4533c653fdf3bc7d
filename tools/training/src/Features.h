#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "Pictures.h"
#include "StrongClassifier.h"

namespace training {

using Random = std::mt19937;

enum Kind { RMCT, HAAR, HOG, KIND_COUNT };
using KindCounts = std::array<int, KIND_COUNT>;

/// Every feature turns a window into an index below this.
constexpr int TABLE_SIZE = WeakClassifier::TABLE_SIZE;
using Votes = std::array<signed char, TABLE_SIZE>;

/// What a weak classifier measures.
struct Feature {
    Kind kind = RMCT;
    /// The pixel of an RMCT feature, all of a Haar feature, the block of a HOG feature.
    ZR::Rect outer;
    /// The positive rectangle, or the cell.
    ZR::Rect inner;
    int sector = 0;
};

/// Every RMCT pixel of the window, then a random choice of Haar and of HOG features.
std::vector<Feature> makeFeatures(const ZR::Size& window, int haarCount, int hogCount,
                                  Random& random);

/// Appends a weak classifier that refers to `votes`, which must outlive the stage.
void addWeakClassifier(StrongClassifier& stage, const Feature& feature, Votes& votes);

/// Measures features, in the order of `makeFeatures`, with the library's own weak classifiers.
/// Serves one thread.
class FeatureReader {
public:
    FeatureReader(const std::vector<Feature>& features, const ZR::Size& window);

    /// Turns to a computed layer. `images` must outlive the calls of `read`.
    void setLayer(const ScanImages& images, int layer);

    /// Appends each feature's index for the window whose top left pixel is `corner`.
    void read(const ZR::Point& corner, std::vector<uint8_t>& indices);

private:
    ZR::Size window_;
    StrongClassifier all_;
    std::vector<WeakClassifierRmct::Reader> rmctReaders_;
    std::vector<WeakClassifierHaar::Reader> haarReaders_;
    std::vector<WeakClassifierHog::Reader> hogReaders_;
    const ScanImages* images_ = nullptr;
    int layer_ = 0;
    ZR::Image hog_;
};

}  // namespace training
