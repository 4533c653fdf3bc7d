#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "AdaObject.h"
#include "ClassifierProperties.h"
#include "StrongClassifier.h"

/// The detector of one pose: stages that a window must pass one after the other. Every stage but
/// the first needs both RMCT and Haar classifiers.
///
/// RMCT and HOG features read a pyramid layer, Haar features the integral image of the whole frame.
/// The const operations keep caches, so one cascade serves one scan at a time.
class CascadedClassifier : public ClassifierProperties {
public:
    /// Appends a copy, and ends the activation.
    void addStrongClassifier(const StrongClassifier& stage);
    const std::vector<StrongClassifier>& stages() const { return strongClassifiers; }

    /// 0 without stages.
    int getLastThreshold() const;
    /// Does nothing without stages, or for `INT_MAX`, which stands for "as trained".
    void setLastThreshold(int threshold);

    /// Finds the part of the window that the HOG features need, once; asserts that there is room.
    void calculateHogRoi() const;

    /// Prepares `detect` for one layer. Asserts that there are stages and that the HOG features lie
    /// inside `monoSize`, a pixel away from its edges; `detect` trusts its pointers for the rest,
    /// so a host that gives it images larger than the window may pass a larger `monoSize` and use
    /// features beyond the window (`checkPlacement` is for the scans). The stages keep the
    /// Haar features of the first zoom of each level (`StrongClassifier::activate`); a level that
    /// has been scanned scales them by the zoom of its shift table, whatever `zoom` is, in every
    /// stage, one that kept another zoom of the level included.
    void activate(int rmctRowBytes, int monoRowBytes, int integralRowBytes, float zoom,
                  const ZR::Size& monoSize) const;
    /// `activate` for a scan that maps its windows into the frame at `zoom` itself: the Haar
    /// features are scaled by `zoom`. A level that kept another zoom forgets it, shift table and
    /// all, so that its next `addMatches` keeps the zoom of its own layer.
    void activateExactly(int rmctRowBytes, int monoRowBytes, int integralRowBytes, float zoom,
                         const ZR::Size& monoSize) const;

    /// Runs the stages from `startStage` on the window with the given top-left corner. `score`
    /// becomes the sum of the last stage that ran, if any did.
    bool detect(const ZR::uchar* pRmctTransform, const ZR::uchar* pMono,
                const uint32_t* pIntegralImage, unsigned startStage, int& score) const;

    /// The detection for an accepted window, in layer coordinates.
    AdaObject makeObject(const ZR::Point& window, int score) const;

    /// Scans, `step` pixels apart, the windows of a layer whose object lies inside `rect`, and
    /// appends those it accepts row by row. Asserts, when there are windows, `checkPlacement`, that
    /// `rmct` is an RMCT and `mono` a MONO image, and that they and the integral image cover them.
    /// A zoom level (`zoomLevel`) is scanned with the first zoom that reached it, for the Haar
    /// features' sizes as for where they read in the frame, until a larger layer of the level comes
    /// with another zoom, which then takes its place. Turns and mirroring keep these zooms.
    void addMatches(const ZR::Image& rmct, const ZR::Image& mono, const ZR::Image& integralImage,
                    std::vector<AdaObject>& objects, ZR::Rect rect, float zoom, int step) const;
    /// Scans the whole layer.
    void addMatches(const ZR::Image& rmct, const ZR::Image& mono, const ZR::Image& integralImage,
                    std::vector<AdaObject>& objects, float zoom, int step) const;

    // The two scans behind `addMatches`, which must have prepared `level` for these images last.
    // They assert `checkPlacement`, that the cascade and every stage were last activated for the
    // rows of these images, with the Haar features scaled by the zoom of the level's shift table,
    // and that the HOG features, placed where the cascade placed them, lie inside the window.
    // `rect` holds the first and the last top-left corner of the windows.

    void addMatchesStatic(const ZR::Image& rmct, const ZR::Image& mono,
                          const ZR::Image& integralImage, std::vector<AdaObject>& objects,
                          ZR::Rect rect, int level, int step) const;
    /// For a first stage of one Haar feature, which does not count towards the score.
    void addMatchesDynamic(const ZR::Image& rmct, const ZR::Image& mono,
                           const ZR::Image& integralImage, std::vector<AdaObject>& objects,
                           ZR::Rect rect, int level, int step) const;

    /// Both end the activation.
    void rotate();
    /// Mirrors about the vertical axis: left and right change places.
    void flipVertically();

    /// Whether a ring file can hold it: sizes, angle and counts are within reason, and every weak
    /// classifier has a table and lies inside the window (`fitsIn`). A HOG block may touch the
    /// window's edge, which `checkPlacement` refuses.
    bool isValid() const;
    /// Asserts that every weak classifier lies inside the window, as `isValid` asks, naming the
    /// first that does not. Rings ask it as they take a cascade.
    void checkInside() const;
    /// Asserts that a scan reads only inside the window (`getMonoSize`): every weak classifier lies
    /// inside it, and every HOG block a pixel away from its edges (`isScannableIn`). Names the
    /// first that does not. Pattern detectors ask it as they take a cascade, and every scan
    /// (`addMatches` and the two scans behind it, and a layer detector's scan behind a motion
    /// classifier) asks it again before it reads a pixel, since the host may have changed the
    /// stages or the window meanwhile. It walks the features only the first time after they
    /// change; until then it compares the window with the one it remembers.
    void checkPlacement() const;

    /// The cascade's text in a ring file; false when it is damaged or not `isValid`.
    bool load(std::istream& is);
    void save(std::ostream& os) const;
    /// The tables and statements that build it in generated source. A table is named after
    /// `prefix`, `separator` and the number of its stage.
    void writeClassifier(std::ostream& os, const std::string& prefix,
                         const std::string& separator = "") const;

private:
    /// Entry i is the frame coordinate of the layer coordinate i, at the zoom that the level keeps.
    struct ShiftTable {
        float zoom = 0;
        std::vector<int> shifts;
    };

    class Scan;

    bool passesStages(const ZR::uchar* rmct, const ZR::uchar* mono, const uint32_t* integral,
                      size_t startStage, int& score) const;
    /// The HOG integral image of the window whose top-left pixel is `mono`.
    void computeHogImage(const ZR::uchar* mono, ZR::Image& target) const;
    ZR::Rect windowPositions(const ZR::Rect& rect, const ZR::Size& layerSize) const;
    /// Makes the level's shift table cover `count` layer coordinates, and returns the zoom that the
    /// level keeps.
    float prepareShifts(int level, float zoom, int count) const;
    /// The table of the level of `zoom`, whose zoom the level keeps for its Haar features; null
    /// while the level has none.
    const ShiftTable* keptTable(float zoom) const;
    /// Makes every stage scale its Haar features for the level of `zoom` again.
    void forgetZoomLevel(float zoom) const;

    std::vector<StrongClassifier> strongClassifiers;

    /// Of the window at hand, once it has reached `hogStage_`.
    mutable ZR::Image hogImage_;
    mutable bool hogRoiComputed_ = false;
    /// The window that `checkPlacement` passed the stages in last; empty while they have changed
    /// since.
    mutable ZR::Size placedIn_;
    mutable ZR::Rect hogRoi_;
    mutable int hogRowBytes_ = 0;
    /// The first stage with HOG features; beyond the last stage when there is none.
    mutable size_t hogStage_ = SIZE_MAX;
    mutable std::map<int, ShiftTable> shiftTables_;
};
