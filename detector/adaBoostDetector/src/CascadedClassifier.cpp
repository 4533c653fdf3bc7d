#include "CascadedClassifier.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "ZR_Hog.h"

namespace {

std::ostream& operator<<(std::ostream& os, const WeakClassifierRmct& weak) {
    return os << "the RMCT point " << weak.getPoint();
}

std::ostream& operator<<(std::ostream& os, const WeakClassifierHaar& weak) {
    return os << "the Haar rectangles " << weak.allRect << " and " << weak.posRect;
}

std::ostream& operator<<(std::ostream& os, const WeakClassifierHog& weak) {
    return os << "the HOG block " << weak.getBlock() << " with the cell " << weak.getCell();
}

/// An RMCT or Haar feature reads what lies inside its rectangles.
template <typename Weak>
bool isScannableIn(const Weak& weak, const ZR::Size& window) {
    return weak.fitsIn(window);
}

bool isScannableIn(const WeakClassifierHog& weak, const ZR::Size& window) {
    return weak.isScannableIn(window);
}

/// Asserts `fits(weak, window)` of every weak classifier, naming the first that fails.
template <typename Fits>
void checkEachFeature(const CascadedClassifier& cascade, Fits fits) {
    const std::vector<StrongClassifier>& stages = cascade.stages();
    const ZR::Size& window = cascade.getMonoSize();
    for (size_t i = 0; i < stages.size(); ++i) {
        stages[i].forEachWeakClassifier([&](const auto& weak) {
            ZR_ASSERT(fits(weak, window), "stage " << i << " of '" << cascade.getName()
                                                   << "' reads outside the window " << window
                                                   << ": " << weak << '\n');
        });
    }
}

}  // namespace

void CascadedClassifier::checkInside() const {
    checkEachFeature(*this,
                     [](const auto& weak, const ZR::Size& window) { return weak.fitsIn(window); });
}

void CascadedClassifier::checkPlacement() const {
    if (!placedIn_.isEmpty() && placedIn_ == getMonoSize()) {
        return;
    }
    checkEachFeature(*this, [](const auto& weak, const ZR::Size& window) {
        return isScannableIn(weak, window);
    });
    placedIn_ = getMonoSize();
}

void CascadedClassifier::addStrongClassifier(const StrongClassifier& stage) {
    strongClassifiers.push_back(stage);
    hogRoiComputed_ = false;
    placedIn_ = ZR::Size();
}

int CascadedClassifier::getLastThreshold() const {
    return strongClassifiers.empty() ? 0 : strongClassifiers.back().getThreshold();
}

void CascadedClassifier::setLastThreshold(int threshold) {
    if (threshold != INT_MAX && !strongClassifiers.empty()) {
        strongClassifiers.back().setThreshold(threshold);
    }
}

void CascadedClassifier::calculateHogRoi() const {
    if (hogRoiComputed_) {
        return;
    }
    hogRoi_ = ZR::Rect();
    hogStage_ = strongClassifiers.size();
    for (size_t i = 0; i < strongClassifiers.size(); ++i) {
        const ZR::Rect roi = strongClassifiers[i].calculateHogRoi();
        if (roi.area() != 0) {
            hogRoi_.extend(roi);
            hogStage_ = std::min(hogStage_, i);
        }
    }

    const ZR::Rect monoRect(0, 0, getMonoSize().width + 1, getMonoSize().height + 1);
    ZR_ASSERT(monoRect.contains(hogRoi_),
              "Computed hogRoi " << hogRoi_ << " is out of monoSize + 1 " << monoRect);
    for (const StrongClassifier& stage : strongClassifiers) {
        stage.moveHogRoi(hogRoi_);
    }
    hogRoiComputed_ = true;
}

void CascadedClassifier::activate(int rmctRowBytes, int monoRowBytes, int integralRowBytes,
                                  float zoom, const ZR::Size& monoSize) const {
    calculateHogRoi();
    hogRowBytes_ = monoRowBytes;
    ZR_ASSERT(ZR::Rect(monoSize).contains(hogRoi_),
              "image Size " << monoSize << " to small for Hog " << hogRoi_);
    ZR_ASSERT(!strongClassifiers.empty(), "Activating empty cascade Classifier " << getName());
    const ShiftTable* const table = keptTable(zoom);
    const float haarZoom = table ? table->zoom : zoom;
    for (const StrongClassifier& stage : strongClassifiers) {
        stage.activate(rmctRowBytes, integralRowBytes, haarZoom);
        // A stage that was added, or activated on its own, with another zoom of a scanned level
        // would reach beyond the windows that the level's table maps. Told by what the activation
        // kept, which costs less than asking the stage's levels first.
        const bool keptOther =
            !stage.haarClassifiers().empty() && stage.activeLayout().haarZoom != haarZoom;
        if (table && keptOther) {
            stage.forgetZoomLevel(haarZoom);
            stage.activate(rmctRowBytes, integralRowBytes, haarZoom);
        }
    }
}

void CascadedClassifier::activateExactly(int rmctRowBytes, int monoRowBytes, int integralRowBytes,
                                         float zoom, const ZR::Size& monoSize) const {
    const ShiftTable* const table = keptTable(zoom);
    const bool keptOther = (table && table->zoom != zoom) ||
                           std::any_of(strongClassifiers.begin(), strongClassifiers.end(),
                                       [zoom](const StrongClassifier& stage) {
                                           return stage.levelZoom(zoom) != zoom;
                                       });
    if (keptOther) {
        // Without its shift table the level's next scan makes one at its own zoom, and scales the
        // features by that zoom again.
        shiftTables_.erase(zoomLevel(zoom));
        forgetZoomLevel(zoom);
    }
    activate(rmctRowBytes, monoRowBytes, integralRowBytes, zoom, monoSize);
}

void CascadedClassifier::forgetZoomLevel(float zoom) const {
    for (const StrongClassifier& stage : strongClassifiers) {
        stage.forgetZoomLevel(zoom);
    }
}

const CascadedClassifier::ShiftTable* CascadedClassifier::keptTable(float zoom) const {
    // The stages assert on such a zoom if they have Haar features.
    if (!(zoom > 0) || !std::isfinite(zoom)) {
        return nullptr;
    }
    const auto table = shiftTables_.find(zoomLevel(zoom));
    return table == shiftTables_.end() || table->second.shifts.empty() ? nullptr : &table->second;
}

AdaObject CascadedClassifier::makeObject(const ZR::Point& window, int score) const {
    const int sideScore = getSide() & ZR::Side::RIGHT ? SIDE_SCORE : -SIDE_SCORE;
    return AdaObject(getName().c_str(), getBaseSize(), window + getObjectCenter(), sideScore, 1.0f,
                     getAngle(), 1, score);
}

void CascadedClassifier::rotate() {
    hogRoiComputed_ = false;
    placedIn_ = ZR::Size();
    for (StrongClassifier& stage : strongClassifiers) {
        stage.rotate(getMonoSize());
    }
    ClassifierProperties::rotate();
}

void CascadedClassifier::flipVertically() {
    hogRoiComputed_ = false;
    placedIn_ = ZR::Size();
    for (StrongClassifier& stage : strongClassifiers) {
        stage.flip(getMonoSize());
    }
    ClassifierProperties::flip();
}

void CascadedClassifier::computeHogImage(const ZR::uchar* mono, ZR::Image& target) const {
    ZR::computeIntegralHog(mono, hogRowBytes_, target, hogRoi_,
                           ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
}
