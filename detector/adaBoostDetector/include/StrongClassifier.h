#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "WeakClassifierHaar.h"
#include "WeakClassifierHog.h"
#include "WeakClassifierRmct.h"

/// The index of the nearest layer in a pyramid that starts at 1 and steps by 1.2, truncated toward
/// zero: negative below about 0.76, where no such layer lies. Asserts on a zoom that is not
/// positive and finite.
int zoomLevel(float zoom);

/// One stage of a cascade: a window passes when the votes of all its weak classifiers add up to at
/// least the threshold. Activation and scoring belong to one thread at a time.
class StrongClassifier {
public:
    /// Probes that lie side by side in the stage that holds the range. A copy is therefore unset.
    template <typename Weak>
    struct Range {
        const Probe<typename Weak::Reader>* first = nullptr;
        const Probe<typename Weak::Reader>* last = nullptr;
        /// Each probe has its table.
        bool hasVotes = false;

        Range() = default;
        Range(const Range&) {}
        Range(Range&&) noexcept = default;
        Range& operator=(const Range&) { return *this = Range(); }
        Range& operator=(Range&&) noexcept = default;

        auto begin() const { return first; }
        auto end() const { return last; }
    };

    /// Drops the weak classifiers; the threshold stays.
    void reset();

    void setThreshold(int threshold) { threshold_ = threshold; }
    int getThreshold() const { return threshold_; }

    /// Each appends a copy, and ends the activation.
    void addWeakClassifier(const WeakClassifierRmct& rmctClassifier);
    void addWeakClassifier(const WeakClassifierHaar& haarClassifier);
    /// Asserts, changing nothing, that the sector exists, and that the feature can be placed where
    /// the stage was (`moveHogRoi`).
    void addWeakClassifier(const WeakClassifierHog& hogClassifier);
    void addRmctClassifier(const WeakClassifierRmct& weak) { addWeakClassifier(weak); }
    void addHaarClassifier(const WeakClassifierHaar& weak) { addWeakClassifier(weak); }
    void addHogClassifier(const WeakClassifierHog& weak) { addWeakClassifier(weak); }

    const std::vector<WeakClassifierRmct>& rmctClassifiers() const { return rmctClassifiers_; }
    const std::vector<WeakClassifierHaar>& haarClassifiers() const { return haarClassifiers_; }
    const std::vector<WeakClassifierHog>& hogClassifiers() const { return hogClassifiers_; }
    /// Of all three kinds.
    size_t size() const;

    /// The part of the window that the HOG features need: their blocks and one pixel around them.
    /// All zero when there are none.
    ZR::Rect calculateHogRoi() const;
    /// Makes the HOG features read the HOG integral image of the part `roi` of the window. Until
    /// then each reads where it was placed itself (`WeakClassifierHog::moveHogRoi`); turns and
    /// mirroring take the part along. Asserts, changing nothing, as `WeakClassifierHog::reader`
    /// does for any of them.
    void moveHogRoi(const ZR::Rect& roi) const;
    /// That part; empty until then.
    const ZR::Rect& hogRoi() const { return hogRoi_; }

    /// Prepares the scores for one pyramid layer: for the row lengths of its RMCT image and of the
    /// frame's integral image. Costs next to nothing for a layer it has seen before. The Haar
    /// features are scaled by the first zoom of its level (`zoomLevel`) since the stage last
    /// changed, and kept for every zoom of that level; with Haar features it asserts that the level
    /// is not negative.
    void activate(int rmctRowBytes, int integralRowBytes, float zoom) const;
    /// Drops the scaled Haar features of the level of `zoom` and ends the activation, so that the
    /// next activation at that level scales by the zoom it is given.
    void forgetZoomLevel(float zoom) const;
    /// The zoom by which the Haar features of the level of `zoom` are scaled; `zoom` itself while
    /// the level has none, or when the stage has no Haar features.
    float levelZoom(float zoom) const;

    /// What the scores are prepared for: the row lengths of the last activation, and the zoom by
    /// which it scaled the Haar features, 0 without them.
    struct Layout {
        int rmctRowBytes = 0;
        int integralRowBytes = 0;
        float haarZoom = 0;
    };
    /// All 0 until an activation succeeds, and again once anything ends it.
    const Layout& activeLayout() const { return active_.layout; }

    // The sums of the votes for one window. They assert that the stage is activated, that its weak
    // classifiers of the kind have tables, and the first two that it has some.

    /// `rmctWindow` is the window's top-left pixel in the layer.
    int scoreRmct(const ZR::uchar* rmctWindow) const { return sumVotes(rmctProbes(), rmctWindow); }
    /// `integralWindow` is the cell of the window's top-left corner in the frame.
    int scoreHaar(const uint32_t* integralWindow) const {
        return sumVotes(haarProbes(), integralWindow);
    }
    /// `hogIntegral` is the window's HOG integral image of the part where the stage was placed, or
    /// where each of its features was; asserts as `WeakClassifierHog::checkImage` does, and when
    /// two features that it reads where they were placed lie in parts of different widths.
    int scoreHog(const ZR::Image& hogIntegral) const {
        return hogClassifiers_.empty() ? 0 : sumHogVotes(hogIntegral);
    }

    /// What the first two add up, for a scan that scores many windows at once.
    const Range<WeakClassifierRmct>& rmctProbes() const {
        ZR_ASSERT_AS(active_.rmct.first, "(pRmctBegin_)", "0 == NULL\n");
        return withVotes(active_.rmct);
    }
    const Range<WeakClassifierHaar>& haarProbes() const {
        ZR_ASSERT_AS(active_.haar.first, "(pHaarBegin_)", "0 == NULL\n");
        return withVotes(active_.haar);
    }
    /// What the HOG features add up, read in the window's HOG integral image; empty without them.
    const Range<WeakClassifierHog>& hogProbes() const {
        if (hogClassifiers_.empty()) {
            return active_.hog;
        }
        ZR_ASSERT_AS(active_.hog.first, "(pHogBegin_)", "0 == NULL\n");
        return withVotes(active_.hog);
    }

    /// Both end the activation.
    void rotate(const ZR::Size& windowSize);
    void flip(const ZR::Size& windowSize);

    /// The stage's text in a ring file; false when it is damaged.
    bool load(std::istream& is);
    void save(std::ostream& os) const;
    /// The stage's table in generated source.
    void writeStrongClassifier(std::ostream& os, std::string tableName) const;

    /// Calls `action(weak)` for the RMCT, then the Haar, then the HOG classifiers.
    template <typename Action>
    void forEachWeakClassifier(Action action) const {
        std::for_each(rmctClassifiers_.begin(), rmctClassifiers_.end(), action);
        std::for_each(haarClassifiers_.begin(), haarClassifiers_.end(), action);
        std::for_each(hogClassifiers_.begin(), hogClassifiers_.end(), action);
    }

private:
    template <typename Weak>
    using Probes = std::vector<Probe<typename Weak::Reader>>;

    /// The RMCT features for images whose rows lie `rowBytes` apart.
    struct RmctLayout {
        int rowBytes = 0;
        Probes<WeakClassifierRmct> probes;
        bool hasVotes = false;
    };

    /// The Haar features of one zoom level, scaled by `zoom` for integral rows `rowBytes` apart.
    struct HaarLevel {
        float zoom = 0;
        int rowBytes = 0;
        Probes<WeakClassifierHaar> probes;
        bool hasVotes = false;
    };

    /// A copy is unset, as its ranges are.
    struct Activation {
        Range<WeakClassifierRmct> rmct;
        Range<WeakClassifierHaar> haar;
        Range<WeakClassifierHog> hog;
        Layout layout;

        Activation() = default;
        Activation(const Activation&) {}
        Activation(Activation&&) noexcept = default;
        Activation& operator=(const Activation&) { return *this = Activation(); }
        Activation& operator=(Activation&&) noexcept = default;
    };

    template <typename Weak>
    static const Range<Weak>& withVotes(const Range<Weak>& range) {
        ZR_ASSERT_AS(range.hasVotes, "(pData)", "0 == NULL\n");
        return range;
    }

    template <typename Weak, typename Element>
    static int sumVotes(const Range<Weak>& probes, const Element* window) {
        int sum = 0;
        for (const auto& probe : probes) {
            sum += probe.votes[probe.reader.index(window)];
        }
        return sum;
    }

    int sumHogVotes(const ZR::Image& hogIntegral) const;
    void activateRmct(int rowBytes) const;
    /// Returns the zoom by which the features are scaled, 0 without them.
    float activateHaar(int rowBytes, float zoom) const;
    void scaleHaar(HaarLevel& level) const;
    void clearActivation();

    template <typename Change>
    void changeEach(Change change);

    std::vector<WeakClassifierRmct> rmctClassifiers_;
    std::vector<WeakClassifierHaar> haarClassifiers_;
    std::vector<WeakClassifierHog> hogClassifiers_;
    int threshold_ = 0;
    /// Each HOG probe has its table. Beside the threshold: on 64-bit targets it fills the gap
    /// there, so that `hogCells_` does not make the stage larger.
    mutable bool hogHasVotes_ = true;
    /// The HOG probes that read more than one row take them to be equally long.
    mutable bool hogRowsAgree_ = true;

    mutable Activation active_;
    mutable std::vector<RmctLayout> rmctLayouts_;
    mutable std::vector<HaarLevel> haarLevels_;
    /// Where the HOG features read, one probe each; empty when they are not placed.
    mutable ZR::Rect hogRoi_;
    mutable Probes<WeakClassifierHog> hogProbes_;
    /// The cells of the HOG integral image that the probes read within.
    mutable ZR::Size hogCells_{1, 1};
};
