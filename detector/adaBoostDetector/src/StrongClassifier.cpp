#include "StrongClassifier.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "WindowGeometry.h"

namespace {

/// Row lengths of RMCT images that a stage keeps its features for: more than a pyramid has layers.
constexpr size_t MAX_RMCT_LAYOUTS = 32;

/// The natural logarithm of 1.2f.
constexpr double LOG_ZOOM_STEP = 0.18232159653038368;

template <typename Probes>
bool haveVotes(const Probes& probes) {
    return std::all_of(probes.begin(), probes.end(),
                       [](const auto& probe) { return probe.votes != nullptr; });
}

template <typename Range, typename Probes>
void span(Range& range, const Probes& probes, bool hasVotes) {
    range.first = probes.empty() ? nullptr : probes.data();
    range.last = range.first + probes.size();
    range.hasVotes = hasVotes;
}

/// What `weak` reads in a stage placed in `roi`: where it was placed itself when `roi` is empty.
Probe<WeakClassifierHog::Reader> hogProbe(const WeakClassifierHog& weak, const ZR::Rect& roi) {
    return {roi.isEmpty() ? weak.placedReader() : weak.reader(roi), weak.data()};
}

/// The cells of the HOG integral image that `weak` reads within there.
ZR::Size hogCellsRead(const WeakClassifierHog& weak, const ZR::Rect& roi) {
    return roi.isEmpty() ? weak.placedCells() : WeakClassifierHog::cellsFor(roi);
}

/// Whether readers of `a` and of `b` cells can read one image: a reader of more than one row takes
/// them to be as long as its own.
bool shareRows(const ZR::Size& a, const ZR::Size& b) {
    return a.height == 1 || b.height == 1 || a.width == b.width;
}

/// Grows `cells` to hold the `read` cells of one more reader, and keeps in `rowsAgree` whether all
/// of them so far can read one image.
void addHogCells(ZR::Size& cells, bool& rowsAgree, const ZR::Size& read) {
    rowsAgree = rowsAgree && shareRows(cells, read);
    cells = {std::max(cells.width, read.width), std::max(cells.height, read.height)};
}

}  // namespace

int zoomLevel(float zoom) {
    const double level = std::log(double{zoom}) / LOG_ZOOM_STEP + 0.5;
    ZR_ASSERT(std::isfinite(level), "no pyramid layer has the zoom " << zoom);
    return static_cast<int>(level);
}

void StrongClassifier::reset() {
    const int threshold = threshold_;
    *this = StrongClassifier();
    threshold_ = threshold;
}

void StrongClassifier::addWeakClassifier(const WeakClassifierRmct& rmctClassifier) {
    clearActivation();
    rmctClassifiers_.push_back(rmctClassifier);
}

void StrongClassifier::addWeakClassifier(const WeakClassifierHaar& haarClassifier) {
    clearActivation();
    haarClassifiers_.push_back(haarClassifier);
}

void StrongClassifier::addWeakClassifier(const WeakClassifierHog& hogClassifier) {
    ZR_ASSERT(hogClassifier.getSector() < static_cast<ZR::uchar>(WeakClassifierHog::NUM_SECTORS),
              int{hogClassifier.getSector()} << " >= " << WeakClassifierHog::NUM_SECTORS << "\n");
    // Only the new feature needs a probe: rings are built one feature at a time.
    const Probe<WeakClassifierHog::Reader> probe = hogProbe(hogClassifier, hogRoi_);
    clearActivation();
    hogClassifiers_.push_back(hogClassifier);
    hogProbes_.push_back(probe);
    addHogCells(hogCells_, hogRowsAgree_, hogCellsRead(hogClassifier, hogRoi_));
    hogHasVotes_ = hogHasVotes_ && hogClassifier.hasData();
}

size_t StrongClassifier::size() const {
    return rmctClassifiers_.size() + haarClassifiers_.size() + hogClassifiers_.size();
}

ZR::Rect StrongClassifier::calculateHogRoi() const {
    if (hogClassifiers_.empty()) {
        return {};
    }
    ZR::Rect blocks = hogClassifiers_.front().getBlock();
    for (const WeakClassifierHog& weak : hogClassifiers_) {
        blocks = blocks.hull(weak.getBlock());
    }
    return WeakClassifierHog::roiOf(blocks);
}

void StrongClassifier::moveHogRoi(const ZR::Rect& roi) const {
    // Built aside, so that a feature that cannot be placed there leaves the stage as it was.
    Probes<WeakClassifierHog> probes;
    probes.reserve(hogClassifiers_.size());
    ZR::Size cells(1, 1);
    bool rowsAgree = true;
    for (const WeakClassifierHog& weak : hogClassifiers_) {
        probes.push_back(hogProbe(weak, roi));
        addHogCells(cells, rowsAgree, hogCellsRead(weak, roi));
    }
    hogRoi_ = roi;
    hogProbes_ = std::move(probes);
    hogCells_ = cells;
    hogRowsAgree_ = rowsAgree;
    hogHasVotes_ = haveVotes(hogProbes_);
    if (active_.hog.first) {
        span(active_.hog, hogProbes_, hogHasVotes_);
    }
}

void StrongClassifier::activate(int rmctRowBytes, int integralRowBytes, float zoom) const {
    // Unset until the end: a refused zoom leaves the RMCT features activated for the new rows.
    active_.layout = Layout();
    activateRmct(rmctRowBytes);
    const float haarZoom = activateHaar(integralRowBytes, zoom);
    span(active_.hog, hogProbes_, hogHasVotes_);
    active_.layout = {rmctRowBytes, integralRowBytes, haarZoom};
}

void StrongClassifier::forgetZoomLevel(float zoom) const {
    active_ = Activation();
    const int level = haarClassifiers_.empty() ? -1 : zoomLevel(zoom);
    if (level >= 0 && level < static_cast<int>(haarLevels_.size())) {
        haarLevels_[level] = HaarLevel();
    }
}

float StrongClassifier::levelZoom(float zoom) const {
    if (haarClassifiers_.empty()) {
        return zoom;
    }
    const int level = zoomLevel(zoom);
    const bool isScaled = level >= 0 && level < static_cast<int>(haarLevels_.size()) &&
                          haarLevels_[level].probes.size() == haarClassifiers_.size();
    return isScaled ? haarLevels_[level].zoom : zoom;
}

void StrongClassifier::activateRmct(int rowBytes) const {
    // One for each layer of a pyramid, kept over the frames.
    auto layout =
        std::find_if(rmctLayouts_.begin(), rmctLayouts_.end(),
                     [rowBytes](const RmctLayout& each) { return each.rowBytes == rowBytes; });
    if (layout == rmctLayouts_.end()) {
        if (rmctLayouts_.size() == MAX_RMCT_LAYOUTS) {
            rmctLayouts_.erase(rmctLayouts_.begin());
        }
        layout = rmctLayouts_.insert(rmctLayouts_.end(), {rowBytes, {}});
        layout->probes.reserve(rmctClassifiers_.size());
        for (const WeakClassifierRmct& weak : rmctClassifiers_) {
            layout->probes.push_back({weak.reader(rowBytes), weak.data()});
        }
        layout->hasVotes = haveVotes(layout->probes);
    }
    span(active_.rmct, layout->probes, layout->hasVotes);
}

float StrongClassifier::activateHaar(int rowBytes, float zoom) const {
    if (haarClassifiers_.empty()) {
        active_.haar = {};
        return 0;
    }
    const int level = zoomLevel(zoom);
    ZR_ASSERT(level >= 0, "no pyramid layer has the zoom " << zoom);
    if (level >= static_cast<int>(haarLevels_.size())) {
        haarLevels_.resize(level + 1);
    }
    HaarLevel& entry = haarLevels_[level];
    // Zooms that share a level share its scaled copies: the first to reach it made them.
    if (entry.probes.size() != haarClassifiers_.size()) {
        entry.zoom = zoom;
        entry.rowBytes = rowBytes;
        scaleHaar(entry);
    } else if (entry.rowBytes != rowBytes) {
        entry.rowBytes = rowBytes;
        scaleHaar(entry);
    }
    span(active_.haar, entry.probes, entry.hasVotes);
    return entry.zoom;
}

void StrongClassifier::scaleHaar(HaarLevel& level) const {
    level.probes.clear();
    level.probes.reserve(haarClassifiers_.size());
    WeakClassifierHaar scaled;
    for (const WeakClassifierHaar& weak : haarClassifiers_) {
        scaled.resize(weak, level.zoom);
        level.probes.push_back({scaled.reader(level.rowBytes), weak.data()});
    }
    level.hasVotes = haveVotes(level.probes);
}

template <typename Change>
void StrongClassifier::changeEach(Change change) {
    clearActivation();
    std::for_each(rmctClassifiers_.begin(), rmctClassifiers_.end(), change);
    std::for_each(haarClassifiers_.begin(), haarClassifiers_.end(), change);
    std::for_each(hogClassifiers_.begin(), hogClassifiers_.end(), change);
}

void StrongClassifier::rotate(const ZR::Size& windowSize) {
    changeEach([&](auto& weak) { weak.rotate(windowSize); });
    moveHogRoi(hogRoi_.isEmpty() ? hogRoi_ : rotateRectOnSize(hogRoi_, windowSize));
}

void StrongClassifier::flip(const ZR::Size& windowSize) {
    changeEach([&](auto& weak) { weak.flip(windowSize); });
    moveHogRoi(hogRoi_.isEmpty() ? hogRoi_ : flipRectOnSize(hogRoi_, windowSize));
}

int StrongClassifier::sumHogVotes(const ZR::Image& hogIntegral) const {
    const Range<WeakClassifierHog>& probes = hogProbes();
    // Once for all the probes: they read within the same cells.
    ZR_ASSERT(hogRowsAgree_,
              "the HOG features were placed in parts of different widths, and no "
              "image has the rows of all: the stage must be placed in one part");
    WeakClassifierHog::checkImage(hogIntegral, hogCells_);
    return sumVotes(probes, hogIntegral.row<uint32_t>(0));
}

void StrongClassifier::clearActivation() {
    active_ = Activation();
    rmctLayouts_.clear();
    haarLevels_.clear();
}
