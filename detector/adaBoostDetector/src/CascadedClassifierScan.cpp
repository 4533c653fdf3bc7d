#include <algorithm>
#include <array>
#include <utility>

#include "AbsFeature.h"
#include "CascadedClassifier.h"
#include "Sieves.h"
#include "WindowGeometry.h"

namespace {

/// The most windows of a row that go through the first stage at once.
constexpr int RUN_LENGTH = 256;
/// Its survivors are collected, over as many rows as it takes, until there are this many.
constexpr int BATCH_LENGTH = 128;
/// Windows that go through the HOG stages together, so that each of their tables is fetched once
/// for all of them. Each needs a HOG image of its own, and the images stay in the cache.
constexpr int HOG_BATCH = 4;

bool isRmctOnly(const StrongClassifier& stage) {
    return stage.size() > 0 && stage.size() == stage.rmctClassifiers().size();
}

bool isSingleHaar(const StrongClassifier& stage) {
    return stage.size() == 1 && stage.haarClassifiers().size() == 1;
}

/// `count` HOG integral images of `size` in memory that a thread keeps for all its scans: cascades
/// whose HOG features span different sizes take turns, and each would reallocate the images.
/// Valid until the next call on the thread.
ZR::Image* hogImages(const ZR::Size& size, int count) {
    constexpr ZR::ColorMode MODE = ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6;
    constexpr size_t ALIGNMENT = 16;
    thread_local std::vector<ZR::uchar> memory;
    thread_local std::array<ZR::Image, HOG_BATCH> images;
    const size_t bytes = static_cast<size_t>(size.width) * ZR::depth(MODE) * size.height;
    const size_t spacing = (bytes + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
    if (memory.size() < spacing * count) {
        memory.resize(spacing * count);
    }
    for (int i = 0; i < count; ++i) {
        images[i].createRef(memory.data() + i * spacing, size, MODE);
    }
    return images.data();
}

}  // namespace

bool CascadedClassifier::passesStages(const ZR::uchar* rmct, const ZR::uchar* mono,
                                      const uint32_t* integral, size_t startStage,
                                      int& score) const {
    const size_t hogStage = std::max(hogStage_, startStage);
    size_t index = startStage;
    for (auto stage = strongClassifiers.begin() + startStage; stage != strongClassifiers.end();
         ++stage, ++index) {
        if (index == hogStage && hogRoi_.area() != 0) {
            computeHogImage(mono, hogImage_);
        }
        // Only the first stage may lack a kind.
        const bool hasRmct = index > 0 || !stage->rmctClassifiers().empty();
        const bool hasHaar = index > 0 || !stage->haarClassifiers().empty();
        int sum = hasRmct ? stage->scoreRmct(rmct) : 0;
        sum += hasHaar ? stage->scoreHaar(integral) : 0;
        sum += stage->scoreHog(hogImage_);
        score = sum;
        if (sum < stage->getThreshold()) {
            return false;
        }
    }
    return true;
}

bool CascadedClassifier::detect(const ZR::uchar* pRmctTransform, const ZR::uchar* pMono,
                                const uint32_t* pIntegralImage, unsigned startStage,
                                int& score) const {
    ZR_ASSERT_NOT_NULL(pMono);
    ZR_ASSERT_NOT_NULL(pRmctTransform);
    ZR_ASSERT_NOT_NULL(pIntegralImage);
    return startStage >= strongClassifiers.size() ||
           passesStages(pRmctTransform, pMono, pIntegralImage, startStage, score);
}

/// The walk over the windows of one layer, made only if none of them reads outside the images.
class CascadedClassifier::Scan {
public:
    Scan(const CascadedClassifier& cascade, const ZR::Image& rmct, const ZR::Image& mono,
         const ZR::Image& integralImage, const ZR::Rect& rect, int level, int step)
        : cascade_(cascade),
          rmct_(rmct),
          mono_(mono),
          integral_(integralImage),
          table_(cascade.shiftTables_[level]),
          rect_(rect),
          step_(step) {
        ZR_ASSERT_GE(step, 1);
        // The window may have changed since the activation.
        cascade.checkPlacement();
        ZR_ASSERT(cascade.hogRoiComputed_ && !cascade.strongClassifiers.empty() &&
                      std::max(rect.right, rect.bottom) < static_cast<int>(table_.shifts.size()),
                  "level " << level << " is not prepared for " << rect);
        checkLayer();
        checkIntegral();
        checkActivation();
    }

    float zoom() const { return table_.zoom; }
    const int* shifts() const { return table_.shifts.data(); }

    /// `sift(run, survivors)` stands in for the stages before `startStage`.
    template <typename Sift>
    void run(size_t startStage, std::vector<AdaObject>& objects, Sift sift) const {
        const int columns = rect_.width() / step_ + 1;
        const int rows = rect_.height() / step_ + 1;
        std::array<Survivor, RUN_LENGTH> survivors;
        std::array<Window, BATCH_LENGTH + RUN_LENGTH> batch;
        Window* batchEnd = batch.data();
        for (int row = 0; row < rows; ++row) {
            const int y = rect_.top + row * step_;
            for (int column = 0; column < columns; column += RUN_LENGTH) {
                const Run run{rmct_.row(y), integral_.row<uint32_t>(shifts()[y]),
                              rect_.left + column * step_, std::min(RUN_LENGTH, columns - column),
                              step_};
                const auto toWindow = [&run, y, shifts = shifts()](const Survivor& survivor) {
                    const auto [x, score] = survivor;
                    return Window{run.rmctRow + x, run.integralRow + shifts[x], x, y, score};
                };
                batchEnd = std::transform(survivors.data(), sift(run, survivors.data()), batchEnd,
                                          toWindow);
                if (batchEnd - batch.data() >= BATCH_LENGTH) {
                    finish(startStage, batch.data(), std::exchange(batchEnd, batch.data()),
                           objects);
                }
            }
        }
        finish(startStage, batch.data(), batchEnd, objects);
    }

private:
    /// Runs the remaining stages: on all windows together up to the first that needs a HOG image,
    /// which belongs to one window, and from there on a few windows at a time, each with its image.
    void finish(size_t stage, Window* begin, Window* end, std::vector<AdaObject>& objects) const {
        for (; stage > 0 && stage < cascade_.hogStage_ && begin != end; ++stage) {
            end = siftByRmctAndHaar(cascade_.strongClassifiers[stage], begin, end);
        }
        // A first stage may lack a kind, and a lone window gains nothing from company.
        if (stage == 0 || end - begin == 1) {
            finishEach(stage, begin, end, objects);
            return;
        }
        while (begin != end) {
            Window* const group = begin;
            begin += std::min<ptrdiff_t>(HOG_BATCH, end - begin);
            finishGroup(stage, group, begin, objects);
        }
    }

    void finishEach(size_t stage, Window* begin, Window* end,
                    std::vector<AdaObject>& objects) const {
        for (Window* window = begin; window != end; ++window) {
            if (cascade_.passesStages(window->rmct, mono_.data(window->x, window->y),
                                      window->integral, stage, window->score)) {
                objects.push_back(cascade_.makeObject({window->x, window->y}, window->score));
            }
        }
    }

    /// From `stage` on, which is not the first and lies at or beyond the first HOG stage.
    void finishGroup(size_t stage, Window* begin, Window* end,
                     std::vector<AdaObject>& objects) const {
        const std::vector<StrongClassifier>& stages = cascade_.strongClassifiers;
        const ZR::Rect& roi = cascade_.hogRoi_;
        if (stage < stages.size() && roi.area() != 0) {
            ZR::Image* images = hogImages(ZR::Size(roi.width() + 1, roi.height() + 1),
                                          static_cast<int>(end - begin));
            for (Window* window = begin; window != end; ++window, ++images) {
                cascade_.computeHogImage(mono_.data(window->x, window->y), *images);
                window->hog = images->row<uint32_t>(0);
            }
        }
        for (; stage < stages.size() && begin != end; ++stage) {
            end = siftByAllKinds(stages[stage], begin, end);
        }
        for (Window* window = begin; window != end; ++window) {
            objects.push_back(cascade_.makeObject({window->x, window->y}, window->score));
        }
    }

    void checkLayer() const {
        // The scan reads one byte a pixel of both, and makes HOG images of the mono pixels.
        ZR_CHECK_COLOR_MODE(rmct_, ZR::COLOR_MODE_RMCT);
        ZR_CHECK_COLOR_MODE(mono_, ZR::COLOR_MODE_MONO);
        const ZR::Size& window = cascade_.getMonoSize();
        const ZR::Rect windows(rect_.left, rect_.top, rect_.right + window.width,
                               rect_.bottom + window.height);
        ZR_ASSERT(!rect_.isInverted(), "inverted rect: " << rect_);
        ZR_ASSERT_CONTAINS(rmct_.rect(), windows);
        ZR_ASSERT_CONTAINS(mono_.rect(), windows);
        // An activation for a larger window lets them reach beyond this one.
        ZR_ASSERT(WeakClassifierHog::roiFitsIn(cascade_.hogRoi_, window),
                  "the HOG features read " << cascade_.hogRoi_ << ", beyond the window " << window);
    }

    /// Tests the far corner of the last window.
    void checkIntegral() const {
        ZR_CHECK_COLOR_MODE(integral_, ZR::COLOR_MODE_INTEGRAL);
        const ZR::Size& window = cascade_.getMonoSize();
        const int shiftX = shifts()[rect_.right];
        const int shiftY = shifts()[rect_.bottom];
        ZR_ASSERT_AS(
            shiftX < integral_.width() - zoomed(window.width, zoom()),
            "pShift[rect.right] < integralImage.width()",
            "ShiftX " << shiftX << " not compatible with integral image " << integral_.size());
        ZR_ASSERT_AS(
            shiftY < integral_.height() - zoomed(window.height, zoom()),
            "pShift[rect.bottom] < integralImage.height()",
            "ShiftY " << shiftY << " not compatible with integral image " << integral_.size());
    }

    /// The features read where the last activation laid them out, which need not be for these
    /// images, nor for this level: every stage must have been activated for their rows, have
    /// scaled its Haar features by the zoom that maps the windows into the frame, and read the
    /// HOG images of the part of the window that the cascade makes them of.
    void checkActivation() const {
        const std::vector<StrongClassifier>& stages = cascade_.strongClassifiers;
        for (size_t i = 0; i < stages.size(); ++i) {
            const StrongClassifier::Layout& layout = stages[i].activeLayout();
            ZR_ASSERT(layout.rmctRowBytes == rmct_.pitch() &&
                          layout.integralRowBytes == integral_.pitch(),
                      "stage " << i << " is activated for RMCT and integral rows of "
                               << layout.rmctRowBytes << " and " << layout.integralRowBytes
                               << " bytes, not " << rmct_.pitch() << " and " << integral_.pitch());
            ZR_ASSERT(stages[i].haarClassifiers().empty() || layout.haarZoom == zoom(),
                      "stage " << i << " scales its Haar features by " << layout.haarZoom
                               << ", not by the level's " << zoom());
            ZR_ASSERT(stages[i].hogClassifiers().empty() || stages[i].hogRoi() == cascade_.hogRoi_,
                      "stage " << i << " reads the HOG image of " << stages[i].hogRoi()
                               << ", not of " << cascade_.hogRoi_);
        }
        ZR_ASSERT(cascade_.hogRowBytes_ == mono_.pitch(),
                  "the cascade is activated for mono rows of " << cascade_.hogRowBytes_
                                                               << " bytes, not " << mono_.pitch());
    }

    const CascadedClassifier& cascade_;
    const ZR::Image& rmct_;
    const ZR::Image& mono_;
    const ZR::Image& integral_;
    const ShiftTable& table_;
    const ZR::Rect rect_;
    const int step_;
};

void CascadedClassifier::addMatches(const ZR::Image& rmct, const ZR::Image& mono,
                                    const ZR::Image& integralImage, std::vector<AdaObject>& objects,
                                    ZR::Rect rect, float zoom, int step) const {
    ZR_ASSERT_GE(step, 1);
    const ZR::Rect positions = windowPositions(rect, mono.size());
    if (positions.isInverted()) {
        return;
    }
    // The host may have changed the stages or the window since a detector took the cascade.
    checkPlacement();
    const int level = zoomLevel(zoom);
    const float levelZoom = prepareShifts(level, zoom, std::max(mono.width(), mono.height()) + 1);
    activate(rmct.stripLength(), mono.stripLength(), integralImage.stripLength(), levelZoom,
             getMonoSize());
    if (isSingleHaar(strongClassifiers.front())) {
        addMatchesDynamic(rmct, mono, integralImage, objects, positions, level, step);
    } else {
        addMatchesStatic(rmct, mono, integralImage, objects, positions, level, step);
    }
}

void CascadedClassifier::addMatches(const ZR::Image& rmct, const ZR::Image& mono,
                                    const ZR::Image& integralImage, std::vector<AdaObject>& objects,
                                    float zoom, int step) const {
    addMatches(rmct, mono, integralImage, objects, rmct.rect(), zoom, step);
}

void CascadedClassifier::addMatchesStatic(const ZR::Image& rmct, const ZR::Image& mono,
                                          const ZR::Image& integralImage,
                                          std::vector<AdaObject>& objects, ZR::Rect rect, int level,
                                          int step) const {
    const Scan scan(*this, rmct, mono, integralImage, rect, level, step);
    const StrongClassifier& firstStage = strongClassifiers.front();
    const bool siftsFirstStage = isRmctOnly(firstStage);
    scan.run(siftsFirstStage ? 1 : 0, objects, [&](const Run& run, Survivor* survivors) {
        return siftsFirstStage ? siftByRmct(firstStage, run, survivors)
                               : siftEach(run, survivors, [](int) { return true; });
    });
}

void CascadedClassifier::addMatchesDynamic(const ZR::Image& rmct, const ZR::Image& mono,
                                           const ZR::Image& integralImage,
                                           std::vector<AdaObject>& objects, ZR::Rect rect,
                                           int level, int step) const {
    const Scan scan(*this, rmct, mono, integralImage, rect, level, step);
    const StrongClassifier& firstStage = strongClassifiers.front();
    ZR_ASSERT(isSingleHaar(firstStage), "the first stage is not one Haar feature");

    WeakClassifierHaar haar;
    haar.resize(firstStage.haarClassifiers().front(), scan.zoom());
    const AbsFeature interval(haar, firstStage.getThreshold());
    interval.setStripLength(integralImage.stripLength());
    // A box sum tells the vote of an absolute feature only.
    const bool hasInterval = haar.isAbsolute() && !haar.allRect.isEmpty();

    scan.run(1, objects, [&](const Run& run, Survivor* survivors) {
        return siftEach(run, survivors, [&](int x) {
            const uint32_t* const window = run.integralRow + scan.shifts()[x];
            return hasInterval ? interval.accepts(window)
                               : firstStage.scoreHaar(window) >= firstStage.getThreshold();
        });
    });
}

/// The first and the last top-left corner of the windows inside the layer whose object lies inside
/// `rect`; inverted when there are none.
ZR::Rect CascadedClassifier::windowPositions(const ZR::Rect& rect,
                                             const ZR::Size& layerSize) const {
    const auto corner = [](int64_t edge, int objectEdge) {
        return ZR::saturateCast<int>(edge - objectEdge);
    };
    const ZR::Rect& object = getObjectRect();
    return {std::max(0, corner(rect.left, object.left)), std::max(0, corner(rect.top, object.top)),
            std::min(layerSize.width - getMonoSize().width, corner(rect.right, object.right)),
            std::min(layerSize.height - getMonoSize().height, corner(rect.bottom, object.bottom))};
}

float CascadedClassifier::prepareShifts(int level, float zoom, int count) const {
    ShiftTable& table = shiftTables_[level];
    if (static_cast<int>(table.shifts.size()) >= count) {
        return table.zoom;
    }
    // A new table, or a larger layer, gives the level its zoom, Haar features included, though an
    // activation of its own may have scaled them before: features of one zoom read where another
    // maps the windows could reach beyond the frame.
    if (table.zoom != zoom) {
        forgetZoomLevel(zoom);
    }
    table.zoom = zoom;
    table.shifts.resize(count);
    for (int i = 0; i < count; ++i) {
        table.shifts[i] = zoomed(i, zoom);
    }
    return zoom;
}
