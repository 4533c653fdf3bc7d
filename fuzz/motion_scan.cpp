// Cascades and a motion classifier made from the input, scanned on the motion paths of pattern
// detectors that share them, with plain scans between. Frames, motion images, pyramids and regions
// come from the input too, and now and then a pyramid that was not computed again or an image of
// another mode where an integral belongs. No call takes two choices among its arguments, whose
// order the compilers differ on: an input means the same to every build that replays it.

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "Fuzzing.h"
#include "PatternDetector.h"
#include "ZR_Draw.h"

namespace {

constexpr int MAX_SIDE = 128;
constexpr int MAX_WINDOW = 24;
constexpr int MAX_CASCADES = 3;
constexpr int MAX_STAGES = 3;
constexpr int MAX_FEATURES = 3;
constexpr int MAX_LAYERS = 3;
constexpr int MAX_SCANS = 8;
/// 1 and 1.09 share a zoom level, and so do 1.1, 1.2 and 1.25; the others have levels of their own.
constexpr std::array<float, 8> ZOOMS{1.0f, 1.09f, 1.1f, 1.2f, 1.25f, 1.44f, 2.0f, 2.488f};

using VoteTable = std::array<ZR::schar, WeakClassifier::TABLE_SIZE>;

/// A few fixed tables, so that the votes outlive every classifier that uses them: for and against
/// everything, by index, and at random.
std::array<VoteTable, 6> makeVoteTables() {
    std::array<VoteTable, 6> tables{};
    std::minstd_rand random(1);
    for (int i = 0; i < WeakClassifier::TABLE_SIZE; ++i) {
        tables[0][i] = 10;
        tables[1][i] = -10;
        tables[2][i] = static_cast<ZR::schar>(i - 128);
        tables[3][i] = static_cast<ZR::schar>(i >= 100 ? 10 : -10);
        tables[4][i] = static_cast<ZR::schar>(random() % 255 - 127);
        tables[5][i] = static_cast<ZR::schar>(random() % 21 - 10);
    }
    return tables;
}

ZR::schar* votes(Choices& choices) {
    static std::array<VoteTable, 6> tables = makeVoteTables();
    return tables[choices.byte() % tables.size()].data();
}

int upTo(Choices& choices, int most) {
    return most > 0 ? choices.byte() % (most + 1) : 0;
}

/// Mostly inside `outer`, which lies in a window or a frame, and now and then anywhere.
ZR::Rect rectIn(Choices& choices, const ZR::Rect& outer) {
    if (choices.byte() >= 240) {
        return {choices.integer(), choices.integer(), choices.integer(), choices.integer()};
    }
    if (outer.isEmpty()) {
        return outer;
    }
    const int left = outer.left + upTo(choices, outer.width() - 1);
    const int top = outer.top + upTo(choices, outer.height() - 1);
    return {left, top, left + 1 + upTo(choices, outer.right - left - 1),
            top + 1 + upTo(choices, outer.bottom - top - 1)};
}

/// Mostly inside `window`, now and then anywhere.
ZR::schar coordinateIn(Choices& choices, int window) {
    return static_cast<ZR::schar>(choices.byte() >= 240 ? choices.integer()
                                                        : upTo(choices, window - 1));
}

enum Feature { HAAR, RMCT, HOG, KINDS };

void addFeature(Choices& choices, const ZR::Size& window, Feature kind, StrongClassifier& stage) {
    switch (kind) {
        case HAAR: {
            WeakClassifierHaar haar;
            const ZR::Rect all = rectIn(choices, ZR::Rect(window));
            // An empty part makes a feature of the absolute mean.
            const ZR::Rect part = choices.byte() % 2
                                      ? rectIn(choices, all.intersection(ZR::Rect(window)))
                                      : ZR::Rect();
            haar.set(all, part);
            haar.setData(votes(choices));
            stage.addWeakClassifier(haar);
            break;
        }
        case RMCT: {
            WeakClassifierRmct rmct;
            const ZR::schar x = coordinateIn(choices, window.width);
            rmct.set(x, coordinateIn(choices, window.height));
            rmct.setData(votes(choices));
            stage.addWeakClassifier(rmct);
            break;
        }
        default: {
            WeakClassifierHog hog;
            const ZR::Rect block = rectIn(choices, ZR::Rect(window));
            hog.setBlock(block);
            hog.setCell(rectIn(choices, block.intersection(ZR::Rect(window))));
            hog.setSector(static_cast<ZR::schar>(choices.byte() % WeakClassifierHog::NUM_SECTORS));
            hog.setData(votes(choices));
            stage.addWeakClassifier(hog);
        }
    }
}

/// Stages of a few features each; `haarFirst` starts the first with a Haar feature, as a motion
/// classifier needs.
CascadedClassifier makeCascade(Choices& choices, bool haarFirst) {
    const int width = MAX_WINDOW - upTo(choices, MAX_WINDOW - 2);
    const ZR::Size window(width, MAX_WINDOW - upTo(choices, MAX_WINDOW - 2));
    CascadedClassifier cascade;
    cascade.setMonoSize(window);
    cascade.setName("fuzzed");
    if (choices.byte() % 4 == 0) {
        cascade.setBaseSize(
            {1 + upTo(choices, window.width - 1), 1 + upTo(choices, window.height - 1)});
        cascade.setObjectCenter({upTo(choices, window.width), upTo(choices, window.height)});
    }
    const int stages = 1 + upTo(choices, MAX_STAGES - 1);
    for (int i = 0; i < stages; ++i) {
        StrongClassifier stage;
        // Votes are 10 or so each: no choices accept everything.
        stage.setThreshold(choices.byte() % 64 - 32);
        if (haarFirst && i == 0) {
            WeakClassifierHaar haar;
            haar.set(ZR::Rect(window), {});
            haar.setData(votes(choices));
            stage.addWeakClassifier(haar);
        }
        // Every stage but the first needs both RMCT and Haar features.
        if (i > 0) {
            addFeature(choices, window, RMCT, stage);
            addFeature(choices, window, HAAR, stage);
        }
        const int features = (i == 0) + upTo(choices, MAX_FEATURES - 1);
        for (int j = 0; j < features; ++j) {
            addFeature(choices, window, static_cast<Feature>(choices.byte() % KINDS), stage);
        }
        cascade.addStrongClassifier(stage);
    }
    switch (choices.byte() % 4) {
        case 0:
            cascade.rotate();
            break;
        case 1:
            cascade.flipVertically();
            break;
        default:
            break;
    }
    return cascade;
}

ZR::Image makeFrame(Choices& choices) {
    // No choices make the largest frame, on which every scan has room.
    const int width = MAX_SIDE - upTo(choices, MAX_SIDE - 1);
    const ZR::Size size(width, MAX_SIDE - upTo(choices, MAX_SIDE - 1));
    ZR::Image frame(size, ZR::COLOR_MODE_MONO);
    std::minstd_rand random(choices.byte());
    std::generate_n(frame.data(), size.area(), [&] { return static_cast<ZR::uchar>(random()); });
    return frame;
}

/// Black with white rectangles, at the frame's size or half of it, or a pixel off that.
ZR::Image makeMotion(Choices& choices, const ZR::Size& frame) {
    const int scale = 1 + choices.byte() % 2;
    const int off = choices.byte() % 4 == 0 ? choices.byte() % 3 - 1 : 0;
    const ZR::Size size(std::max(1, frame.width / scale + off), std::max(1, frame.height / scale));
    ZR::Image motion(size, ZR::COLOR_MODE_MONO);
    const int rects = upTo(choices, 3);
    std::fill_n(motion.data(), size.area(), rects == 0 ? 255 : 0);
    for (int i = 0; i < rects; ++i) {
        ZR::drawRectangle(motion, rectIn(choices, ZR::Rect(size)), ZR::Color::WHITE, 0);
    }
    return motion;
}

/// A pattern detector with its own pyramids, of the frame and of the motion image, and layer
/// detectors that scan those pyramids on their own, as a host may drive them.
struct Scanner {
    PatternDetector detector;
    DetectorData frame;
    DetectorData motion;
    std::array<LayerPatternDetector, 2> layers;
};

/// The cascades are those of the frame; the motion classifier is among them now and then.
struct Classifiers {
    std::vector<CascadedClassifier*> cascades;
    CascadedClassifier* motion;
};

std::unique_ptr<Scanner> makeScanner(Choices& choices, const Classifiers& classifiers) {
    auto scanner = std::make_unique<Scanner>();
    for (CascadedClassifier* cascade : classifiers.cascades) {
        scanner->detector.addClassifier(cascade);
    }
    PatternDetector::Parameters& parameters = scanner->detector.parameters();
    parameters.step = 1 + choices.byte() % 3;
    // Grouping takes time in the square of the hits, which fill these frames; the ring's fuzzer
    // groups them.
    parameters.minNeighbours = 0;
    const float zoom = ZOOMS[choices.byte() % ZOOMS.size()];
    scanner->frame.setPyramidParameters(zoom, 1 + upTo(choices, MAX_LAYERS - 1));
    // Mostly the frame's zooms; fewer layers than the frame's are refused.
    const float motionZoom = choices.byte() % 4 ? zoom : ZOOMS[choices.byte() % ZOOMS.size()];
    scanner->motion.setPyramidParameters(motionZoom, 1 + upTo(choices, MAX_LAYERS));
    return scanner;
}

ZR::DetectRegion makeRegion(Choices& choices, const ZR::Image& frame) {
    ZR::DetectRegion region;
    region.rect = choices.byte() % 2 ? frame.rect() : rectIn(choices, frame.rect());
    if (choices.byte() % 4 == 0) {
        const float least = choices.real();
        region.zoomRange = ZR::RangeF(least, choices.real());
    }
    return region;
}

enum class Scan { PLAIN, MOVING_BLOCKS, MOVING_WINDOWS, ONE_LAYER, KINDS };

/// Mostly the integral of `data`, now and then its mono image, which a host may hand in by mistake.
const ZR::Image& integralOf(Choices& choices, const DetectorData& data) {
    return choices.byte() % 16 == 0 ? data.mono : data.integral;
}

void scanFrame(Choices& choices, Scanner& scanner, const Classifiers& classifiers, Scan kind,
               const ZR::DetectRegion& region) {
    scanner.detector.setMotionOptimization(kind == Scan::MOVING_WINDOWS ? classifiers.motion
                                                                        : nullptr);
    const ZR::Image& integral = integralOf(choices, scanner.frame);
    const ZR::Image* motionIntegral =
        kind == Scan::PLAIN ? nullptr : &integralOf(choices, scanner.motion);
    const ZR::RmctPyramid* motionPyramid =
        kind == Scan::MOVING_WINDOWS ? &scanner.motion.rmctPyramid : nullptr;
    scanner.detector.setData(scanner.frame.rmctPyramid, integral, motionIntegral, motionPyramid);
    std::vector<AdaObject> objects;
    scanner.detector.detect(objects, region);
}

/// One of the scans of a layer detector, in layer coordinates, without the rest of its frame.
void scanLayer(Choices& choices, Scanner& scanner, const Classifiers& classifiers,
               const ZR::DetectRegion& region) {
    LayerPatternDetector& layer = scanner.layers[choices.byte() % 2];
    if (choices.byte() % 4 == 0) {
        layer = scanner.layers[0];
    }
    layer.setClassifiers(classifiers.cascades);
    layer.setMotionClassifier(classifiers.motion);
    const ZR::Image& integral = integralOf(choices, scanner.frame);
    const ZR::Image* motionIntegral =
        choices.byte() % 2 ? &integralOf(choices, scanner.motion) : nullptr;
    layer.setData(&integral, &scanner.frame.rmctPyramid, upTo(choices, MAX_LAYERS), motionIntegral,
                  &scanner.motion.rmctPyramid);
    const int step = 1 + choices.byte() % 3;
    std::vector<AdaObject> objects;
    switch (choices.byte() % 5) {
        case 0:
            return layer.detect(objects, region, step);
        case 1:
            return layer.detectMotionStatic(objects, region);
        case 2:
            return layer.detectWithMotionOptimization(objects, region, step);
        case 3:
            return layer.detectBase(objects, region, step);
        default:
            // A scan of this layer later on must not trust an activation that others overwrote.
            return layer.activateMotionStatic();
    }
}

void scan(Choices& choices, Scanner& scanner, const Classifiers& classifiers,
          const ZR::Image& frame, const ZR::Image& motion) {
    const auto kind = static_cast<Scan>(choices.byte() % static_cast<int>(Scan::KINDS));
    const ZR::DetectRegion region = makeRegion(choices, frame);
    scanner.frame.compute(frame, frame.rect());
    scanner.motion.compute(motion, motion.rect());
    // Now and then a pyramid takes another zoom and is not computed again: its mono layers are
    // empty, its codes those of the last frame.
    const int stale = choices.byte() % 8;
    if (stale < 2) {
        DetectorData& data = stale == 0 ? scanner.frame : scanner.motion;
        const float zoom = ZOOMS[choices.byte() % ZOOMS.size()];
        data.setPyramidParameters(zoom, 1 + upTo(choices, MAX_LAYERS - 1));
    }
    if (kind == Scan::ONE_LAYER) {
        scanLayer(choices, scanner, classifiers, region);
    } else {
        scanFrame(choices, scanner, classifiers, kind, region);
    }
}

}  // namespace

void fuzz(const std::string& input) {
    Choices choices(input);
    const ZR::Image frame = makeFrame(choices);
    const ZR::Image motion = makeMotion(choices, frame.size());

    std::vector<CascadedClassifier> cascades;
    CascadedClassifier motionClassifier;
    const bool made = accepts([&] {
        const int count = 1 + upTo(choices, MAX_CASCADES - 1);
        for (int i = 0; i < count; ++i) {
            cascades.push_back(makeCascade(choices, false));
        }
        // Mostly of the form that the motion scan needs.
        motionClassifier = makeCascade(choices, choices.byte() % 8 != 0);
    });
    // Scans promise nothing for a cascade that a ring file could not hold.
    const auto isValid = [](const CascadedClassifier& cascade) { return cascade.isValid(); };
    if (!made || !std::all_of(cascades.begin(), cascades.end(), isValid) ||
        !isValid(motionClassifier)) {
        return;
    }
    Classifiers classifiers{{}, &motionClassifier};
    for (CascadedClassifier& cascade : cascades) {
        classifiers.cascades.push_back(&cascade);
    }
    if (choices.byte() % 8 == 7) {
        classifiers.cascades.push_back(&motionClassifier);
    }

    // Two detectors share the classifiers, and the zoom levels of their scans. They refuse a HOG
    // block at the window's edge, which a ring file may hold.
    std::unique_ptr<Scanner> scanners[2];
    if (!accepts([&] {
            for (std::unique_ptr<Scanner>& scanner : scanners) {
                scanner = makeScanner(choices, classifiers);
            }
        })) {
        return;
    }
    const int scans = 1 + upTo(choices, MAX_SCANS - 1);
    for (int i = 0; i < scans; ++i) {
        Scanner& scanner = *scanners[choices.byte() % 2];
        accepts([&] { scan(choices, scanner, classifiers, frame, motion); });
    }
}
