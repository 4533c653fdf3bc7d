/*
 * Draws the pool of features for a stage and measures them on windows. makeFeatures lists the
 * features by kind, RMCT, then Haar, then HOG, and FeatureReader gives one index for each in that
 * same order, so a place in the list also names a place in a window's indices. addWeakClassifier
 * builds the library's classifier for a feature, both for trained stages and for the reader. A
 * reader needs setLayer before read, and again whenever the layer or the picture changes.
 */
#include "Features.h"

#include <algorithm>
#include <cmath>

#include "WindowGeometry.h"
#include "ZR_Hog.h"

namespace training {
namespace {

constexpr int SECTOR_COUNT = WeakClassifierHog::NUM_SECTORS;
constexpr int LEAST_INNER_SIDE = 2;

struct Span {
    int begin;
    int end;
};

int randomInt(int lowest, int highest, Random& random) {
    return std::uniform_int_distribution(lowest, highest)(random);
}

/// Short spans are as likely as long ones, on a logarithmic scale.
Span randomSpan(const Span& bounds, int leastLength, Random& random) {
    const int room = bounds.end - bounds.begin;
    // The draw is cut down to a whole number, so the upper end is room + 1 to let the full room
    // come up. With a room of 36 and a least length of 4, a length of 4 has a chance of ln(5/4) /
    // ln(37/4), about 10 %, and 36 about 1.2 %.
    std::uniform_real_distribution logLength(std::log(leastLength), std::log(room + 1.0));
    // The clamp catches rounding at the ends of the range; it needs a room of at least
    // leastLength.
    const int length = std::clamp(static_cast<int>(std::exp(logLength(random))), leastLength, room);
    const int begin = randomInt(bounds.begin, bounds.end - length, random);
    return {begin, begin + length};
}

/// All of `outer`, a half, the middle, or any part.
Span randomPart(const Span& outer, Random& random) {
    const int length = outer.end - outer.begin;
    // The middle is about a third of the span but no shorter than LEAST_INNER_SIDE: a length of 10
    // has a margin of 3 and keeps 4, a length of 5 has a margin of 1 and keeps 3.
    const int margin = std::min((length + 1) / 3, (length - LEAST_INNER_SIDE) / 2);
    // The whole stands twice, so it has at least two chances in six.
    const Span parts[] = {outer,
                          outer,
                          {outer.begin, outer.begin + length / 2},
                          {outer.begin + length / 2, outer.end},
                          {outer.begin + margin, outer.end - margin},
                          randomSpan(outer, LEAST_INNER_SIDE, random)};
    return parts[randomInt(0, std::size(parts) - 1, random)];
}

Feature randomFeature(Kind kind, const ZR::Rect& bounds, Random& random) {
    const int leastSide = kind == HOG ? 5 : 4;
    const Span across = randomSpan({bounds.left, bounds.right}, leastSide, random);
    const Span down = randomSpan({bounds.top, bounds.bottom}, leastSide, random);
    const Span innerAcross = randomPart(across, random);
    const Span innerDown = randomPart(down, random);
    return {kind,
            {across.begin, down.begin, across.end, down.end},
            {innerAcross.begin, innerDown.begin, innerAcross.end, innerDown.end},
            kind == HOG ? randomInt(0, SECTOR_COUNT - 1, random) : 0};
}

template <typename Reader, typename Element>
void readAll(const std::vector<Reader>& readers, const Element* window,
             std::vector<uint8_t>& indices) {
    indices.resize(indices.size() + readers.size());
    std::transform(readers.begin(), readers.end(), indices.end() - readers.size(),
                   [window](const Reader& reader) { return reader.index(window); });
}

}  // namespace

std::vector<Feature> makeFeatures(const ZR::Size& window, int haarCount, int hogCount,
                                  Random& random) {
    std::vector<Feature> features;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            features.push_back({RMCT, {x, y, x + 1, y + 1}, {}, 0});
        }
    }
    // No Haar feature measures brightness alone: it would learn the skins of the training set.
    while (haarCount > 0) {
        const Feature feature = randomFeature(HAAR, ZR::Rect(window), random);
        // A draw whose inner rectangle is the whole is dropped without counting, so exactly the
        // wanted number is added.
        if (feature.inner != feature.outer) {
            features.push_back(feature);
            --haarCount;
        }
    }
    // A gradient needs the pixels around it.
    const ZR::Rect hogBounds = ZR::Rect(window).resize(-1, -1);
    std::generate_n(std::back_inserter(features), hogCount,
                    [&] { return randomFeature(HOG, hogBounds, random); });
    return features;
}

void addWeakClassifier(StrongClassifier& stage, const Feature& feature, Votes& votes) {
    if (feature.kind == RMCT) {
        WeakClassifierRmct rmct;
        rmct.set(static_cast<signed char>(feature.outer.left),
                 static_cast<signed char>(feature.outer.top));
        rmct.setData(votes.data());
        stage.addRmctClassifier(rmct);
    } else if (feature.kind == HAAR) {
        WeakClassifierHaar haar;
        haar.set(feature.outer, feature.inner, 0);
        haar.setData(votes.data());
        stage.addHaarClassifier(haar);
    } else {
        WeakClassifierHog hog;
        hog.setBlock(feature.outer);
        hog.setCell(feature.inner);
        hog.setSector(static_cast<signed char>(feature.sector));
        hog.setData(votes.data());
        stage.addHogClassifier(hog);
    }
}

FeatureReader::FeatureReader(const std::vector<Feature>& features, const ZR::Size& window)
    : window_(window) {
    // Only indices are asked of these classifiers, never a vote, so they can all share one table.
    // It is static because they keep referring to it.
    static Votes unread{};
    for (const Feature& feature : features) {
        addWeakClassifier(all_, feature, unread);
    }
    // A HOG image is computed for each window alone, so these readers suit every layer and are
    // made just once.
    for (const WeakClassifierHog& hog : all_.hogClassifiers()) {
        hogReaders_.push_back(hog.reader(ZR::Rect(window)));
    }
}

// RMCT readers depend on the layer's row length and Haar readers on its zoom, so both are made
// anew. The Haar features are enlarged to read the integral image of the full-size picture, not of
// the layer.
void FeatureReader::setLayer(const ScanImages& images, int layer) {
    images_ = &images;
    layer_ = layer;
    rmctReaders_.clear();
    const auto rmctRowBytes = static_cast<int>(images.pyramid.getRmct(layer).stripLength());
    for (const WeakClassifierRmct& rmct : all_.rmctClassifiers()) {
        rmctReaders_.push_back(rmct.reader(rmctRowBytes));
    }
    haarReaders_.clear();
    const float zoom = images.pyramid.zoomAtLayer(layer);
    WeakClassifierHaar scaled;
    for (const WeakClassifierHaar& haar : all_.haarClassifiers()) {
        scaled.resize(haar, zoom);
        haarReaders_.push_back(scaled.reader(static_cast<int>(images.integral.stripLength())));
    }
}

void FeatureReader::read(const ZR::Point& corner, std::vector<uint8_t>& indices) {
    const ZR::RmctPyramid& pyramid = images_->pyramid;
    readAll(rmctReaders_, pyramid.getRmct(layer_).data(corner.x, corner.y), indices);

    const float zoom = pyramid.zoomAtLayer(layer_);
    const uint32_t* integralRow = images_->integral.row<uint32_t>(zoomed(corner.y, zoom));
    readAll(haarReaders_, integralRow + zoomed(corner.x, zoom), indices);

    // The HOG image has to be computed for each window, which a pool without HOG features, as in
    // the early stages, saves.
    if (!hogReaders_.empty()) {
        ZR::computeIntegralHog(pyramid.getMono(layer_), hog_,
                               ZR::Rect(window_).shifted(corner.x, corner.y),
                               ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
        readAll(hogReaders_, hog_.row<uint32_t>(0), indices);
    }
}

}  // namespace training
