/*
 * Compares the cascade's scan with a slow reference that scores every window straight from the
 * definitions of the features. `Layer` supplies the images, the fixture builds random stages, and
 * `expectNaiveResult` runs both scans and wants the same objects in the same order. Around this,
 * tests change a cascade between scans, share zoom levels between layers, and count allocations.
 * The others check that images, activations and stages that do not fit together are refused with a
 * message that names the cause.
 */
#include <functional>

#include "CascadeTesting.h"
#include "TestAllocations.h"
#include "WindowGeometry.h"

namespace {

using namespace Testing;

constexpr ZR::Size WINDOW(12, 10);

/// Random images of one layer, each of which ends at an inaccessible page.
struct Layer {
    // The RMCT and mono images have the layer's size, while the integral image covers the frame,
    // which is `zoom` times larger: 41 by 30 at 1.2 gives 49 by 36. The different paddings give
    // each image a row length of its own, here 46, 44 and 208 bytes, so a mix-up of rows shows in
    // the results.
    Layer(const ZR::Size& size, float zoom)
        : zoom(zoom),
          mono(randomImage(size, ZR::COLOR_MODE_MONO, 1), 3),
          rmct(randomImage(size, ZR::COLOR_MODE_RMCT, 2), 5),
          integral(frameIntegral(zoomed(ZR::Rect(size), zoom).size()), 8) {
        // Only the reference reads this image. A scan is given the mono image and has to arrive at
        // the HOG values by itself.
        ZR::computeIntegralHog(mono, hog, mono.rect(), ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
    }

    static ZR::Image frameIntegral(const ZR::Size& size) {
        ZR::Image integral;
        ZR::computeIntegral(randomImage(size, ZR::COLOR_MODE_MONO, 3), integral);
        return integral;
    }

    AdaObjects scan(const CascadedClassifier& cascade, int step = 1) const {
        AdaObjects objects;
        cascade.addMatches(rmct, mono, integral, objects, zoom, step);
        return objects;
    }

    float zoom;
    GuardedImage mono, rmct, integral;
    ZR::Image hog;
};

/// `zoom` maps the window into the frame.
int naiveScore(const StrongClassifier& stage, const Layer& layer, int x, int y, float zoom) {
    int sum = 0;
    for (const auto& weak : stage.rmctClassifiers()) {
        sum += weak.votes()[*layer.rmct.data(x + weak.getPoint().x, y + weak.getPoint().y)];
    }
    // Rectangle and window corner are scaled separately and then added, as a scan moves a feature
    // that was scaled once. Scaling the moved rectangle could round differently: 3.6 and 3.6 are
    // each made whole first, which need not give the whole of 7.2.
    const auto inFrame = [&](const ZR::Rect& rect) {
        return zoomed(rect, zoom).shifted(zoomed(x, zoom), zoomed(y, zoom));
    };
    for (const auto& weak : stage.haarClassifiers()) {
        sum += weak.votes()[naiveHaarIndex(layer.integral, inFrame(weak.allRect),
                                           inFrame(weak.posRect))];
    }
    // Unlike the Haar rectangles, HOG features are read in the layer itself, so the position is
    // not scaled.
    for (const auto& weak : stage.hogClassifiers()) {
        sum += weak.votes()[naiveHogIndex(layer.hog, weak.getBlock().shifted(x, y),
                                          weak.getCell().shifted(x, y), weak.getSector())];
    }
    return sum;
}

AdaObjects naiveScan(const CascadedClassifier& cascade, const Layer& layer, int step, float zoom) {
    AdaObjects objects;
    const ZR::Size window = cascade.getMonoSize();
    // The last window may touch the edge: with 30 rows and a window 10 high, y runs up to 20.
    for (int y = 0; y + window.height <= layer.mono.height(); y += step) {
        for (int x = 0; x + window.width <= layer.mono.width(); x += step) {
            int score = 0;
            const auto passes = [&](const StrongClassifier& stage) {
                // The assignment keeps the sum of the latest stage. As `all_of` stops at the first
                // stage that fails, an accepted window is left with the sum of the last stage,
                // which is the score of its object.
                return (score = naiveScore(stage, layer, x, y, zoom)) >= stage.getThreshold();
            };
            if (std::all_of(cascade.stages().begin(), cascade.stages().end(), passes)) {
                // The object is made by the cascade under test, so the comparison is about which
                // windows pass, in which order and with what score.
                objects.push_back(cascade.makeObject({x, y}, score));
            }
        }
    }
    return objects;
}

class CascadedClassifierTest : public testing::Test {
protected:
    /// Passes most windows.
    StrongClassifier randomStage(int rmctCount, int haarCount, int hogCount) {
        const ZR::Rect window(WINDOW);
        StrongClassifier stage = HandMade::stage(-90);
        for (int i = 0; i < rmctCount; ++i) {
            // Only the corner of the rectangle is used. It lies inside the window because the
            // rectangle has at least one pixel.
            const ZR::Rect at = randomRect(random_, window);
            stage.addWeakClassifier(HandMade::rmct(at.left, at.top, randomVotes(random_)));
        }
        for (int i = 0; i < haarCount; ++i) {
            // The hull keeps the outer rectangle at least 4 by 3 pixels large.
            const ZR::Rect all = randomRect(random_, window).hull({4, 4, 8, 7});
            const ZR::Rect pos = randomRect(random_, all);
            stage.addWeakClassifier(HandMade::haar(all, pos, randomVotes(random_)));
        }
        for (int i = 0; i < hogCount; ++i) {
            // The block stays off the window's edge, because a scan refuses a HOG block that
            // touches it. The cell then lies inside the block, and the sectors are taken in turn.
            const ZR::Rect block = randomRect(random_, window.resize(-1, -1));
            const ZR::Rect cell = randomRect(random_, block);
            stage.addWeakClassifier(HandMade::hog(block, cell, i % 6, randomVotes(random_)));
        }
        return stage;
    }

    // The later stages are drawn anew from `random_` at each call, so two cascades from here
    // differ even with the same first stage. The last two have HOG features, and all three have
    // RMCT and Haar features, which a stage behind the first needs.
    CascadedClassifier startingWith(const StrongClassifier& first) {
        return HandMade::cascade(
            {first, randomStage(3, 2, 0), randomStage(4, 2, 3), randomStage(2, 1, 4)}, WINDOW);
    }

    /// `levelZoom`, if not 0, is the zoom that the cascade keeps for the layer's zoom level.
    static void expectNaiveResult(const CascadedClassifier& cascade, const Layer& layer,
                                  int step = 1, float levelZoom = 0) {
        SCOPED_TRACE(testing::Message() << "zoom " << layer.zoom << ", step " << step);
        const AdaObjects expected =
            naiveScan(cascade, layer, step, levelZoom == 0 ? layer.zoom : levelZoom);
        // Without this, two empty lists would agree and the comparison would prove nothing.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(layer.scan(cascade, step), expected);
    }

    // Has the default seed, and each test gets a new fixture, so a test draws the same stages in
    // every run.
    std::mt19937 random_;
    const Layer layer_{{41, 30}, 1.2f};
};

TEST_F(CascadedClassifierTest, ScansLikeANaiveReferenceWhateverTheFirstStage) {
    const StrongClassifier firstStages[] = {
        randomStage(5, 0, 0),
        randomStage(0, 1, 0),
        HandMade::stage(1, HandMade::haar({1, 2, 9, 8}, {}, HandMade::votesFor(191, 3))),
        randomStage(0, 3, 0),
        randomStage(2, 2, 2),
    };
    // 1 and 1.09 share a zoom level. It keeps the first of them until a larger layer of it comes
    // with the other. The first layer is wider than a run of windows.
    const Layer wide{{301, 13}, 1};
    const Layer near{{40, 33}, 1.09f};
    const Layer far{{37, 31}, 2.488f};
    const Layer unit{{40, 33}, 1};
    using Scans = std::vector<std::pair<const Layer*, float>>;
    // Each layer is paired with the zoom it is expected to be scanned with. Zooms 1 and 1.09 give
    // 0.5 and 0.97 in `zoomLevel`, both cut to level 0, while 2.488 gives about 5.5 and so level
    // 5. In the second order `near` sets level 0 to 1.09, the larger `wide` changes it to 1, and
    // `near` then follows with 1.
    const Scans orders[] = {
        {{&wide, 1}, {&near, 1}, {&far, 2.488f}, {&unit, 1}},
        {{&near, 1.09f}, {&far, 2.488f}, {&wide, 1}, {&near, 1}},
    };
    for (const StrongClassifier& first : firstStages) {
        for (const Scans& order : orders) {
            // A new cascade for each order, because the zooms kept from the previous one would
            // decide the result.
            const CascadedClassifier cascade = startingWith(first);
            for (const auto& [layer, levelZoom] : order) {
                for (const int step : {1, 2, 3}) {
                    expectNaiveResult(cascade, *layer, step, levelZoom);
                }
            }
        }
    }
}

TEST_F(CascadedClassifierTest, ScansALevelWithTheZoomOfItsFirstScan) {
    CascadedClassifier cascade = startingWith(randomStage(2, 2, 0));
    // 1.25 shares the level of the layer's 1.2.
    const auto activateAtOtherZoom = [&] {
        cascade.activate(layer_.rmct.stripLength(), layer_.mono.stripLength(),
                         layer_.integral.stripLength(), 1.25f, WINDOW);
    };
    // Activation alone does not settle the zoom of the level: the scan that follows is expected to
    // use the layer's 1.2 and not 1.25.
    activateAtOtherZoom();
    expectNaiveResult(cascade, layer_);
    // Mirroring twice drops the scaled features, not the zoom that the level keeps.
    cascade.flipVertically();
    cascade.flipVertically();
    activateAtOtherZoom();
    expectNaiveResult(cascade, layer_);
    // A stage that comes, or is activated on its own, with the other zoom takes the level's too.
    StrongClassifier scaled = randomStage(1, 2, 0);
    // The stage arrives with features already scaled by 1.25 and laid out for rows of one byte.
    // Left alone, it would keep that zoom, since `activateHaar` holds on to the first zoom of a
    // level, so the cascade has to replace it.
    scaled.activate(1, 1, 1.25f);
    cascade.addStrongClassifier(scaled);
    expectNaiveResult(cascade, layer_);
    // The level must be forgotten first, or `activate` would find the copies scaled by 1.2 and
    // keep their zoom.
    cascade.stages()[1].forgetZoomLevel(1.25f);
    cascade.stages()[1].activate(1, 1, 1.25f);
    expectNaiveResult(cascade, layer_);
}

TEST_F(CascadedClassifierTest, ScansEnlargedLayersWithoutHaarFeatures) {
    const CascadedClassifier cascade = HandMade::cascade({randomStage(5, 0, 0)}, WINDOW);
    // Zoom 0.5 gives the level -3, which `activateHaar` refuses. Only a cascade without Haar
    // features can scan such a layer.
    expectNaiveResult(cascade, Layer({30, 25}, 0.5f), 2);
}

TEST_F(CascadedClassifierTest, FollowsChangesMadeAfterAScan) {
    CascadedClassifier cascade = HandMade::cascade({randomStage(5, 0, 0)}, WINDOW);
    expectNaiveResult(cascade, layer_);
    cascade.setLastThreshold(60);
    expectNaiveResult(cascade, layer_);
    // Each new stage becomes the last one, so it now decides the score, and it must be activated
    // although the layer has been scanned before.
    for (int i = 0; i < 2; ++i) {
        cascade.addStrongClassifier(randomStage(2, 2, 1));
        expectNaiveResult(cascade, layer_);
    }

    // The copy is taken after a scan and must work like the original, then follow its own turn and
    // mirroring. The turn also swaps the sides of the window to 10 by 12, which changes the number
    // of windows.
    CascadedClassifier copy = cascade;
    expectNaiveResult(copy, layer_);
    copy.rotate();
    expectNaiveResult(copy, layer_);
    copy.flipVertically();
    expectNaiveResult(copy, layer_);

    // Loads another cascade over one that is still activated for the layer, so nothing of the old
    // stages may remain in use.
    std::istringstream text(textOf(startingWith(randomStage(3, 0, 0))));
    ASSERT_TRUE(cascade.load(text));
    expectNaiveResult(cascade, layer_);
}

TEST_F(CascadedClassifierTest, ScansCascadesWhoseHogFeaturesSpanDifferentPartsInTurn) {
    // Many windows reach the HOG stages, which read images of another size in each cascade; the
    // last stage of the second has no HOG feature.
    const CascadedClassifier small = HandMade::cascade(
        {randomStage(2, 0, 0), randomStage(1, 1, 0), randomStage(2, 1, 2), randomStage(1, 1, 3)},
        WINDOW);
    const CascadedClassifier large = HandMade::cascade(
        {randomStage(2, 0, 0), randomStage(2, 2, 6), randomStage(3, 1, 5), randomStage(2, 2, 0)},
        WINDOW);
    // The test depends on the two cascades reading HOG parts of different extent. If the random
    // stages ever agreed, the scans below would no longer show that a cascade copes with a change
    // of size.
    ASSERT_NE(small.stages()[2].calculateHogRoi().hull(small.stages()[3].calculateHogRoi()),
              large.stages()[1].calculateHogRoi().hull(large.stages()[2].calculateHogRoi()));
    // The first cascade comes again at the end, to be scanned after one that needs a different HOG
    // image.
    for (const CascadedClassifier* cascade : {&small, &large, &small}) {
        for (const int step : {1, 2}) {
            expectNaiveResult(*cascade, layer_, step);
        }
    }
}

TEST_F(CascadedClassifierTest, ScansTheWindowsWhoseObjectLiesInsideTheRectangle) {
    CascadedClassifier cascade = HandMade::cascade({randomStage(1, 0, 0)}, WINDOW);
    // Every window passes, so the points depend only on the rectangle and the step.
    cascade.setLastThreshold(INT_MIN);
    cascade.setBaseSize({4, 4});
    cascade.setObjectCenter({5, 4});
    const auto centers = [&](const ZR::Rect& rect, int step) {
        AdaObjects objects;
        cascade.addMatches(layer_.rmct, layer_.mono, layer_.integral, objects, rect, 1.2f, step);
        std::vector<ZR::Point> points;
        for (const AdaObject& object : objects) {
            points.emplace_back(object.x, object.y);
        }
        return points;
    };
    using Points = std::vector<ZR::Point>;
    // The object reaches 2 pixels to each side of its centre. Centres 12 and 14 give the spans 10
    // to 14 and 12 to 16, which fit into 10 to 17, but 16 would end at 18.
    EXPECT_EQ(centers({10, 10, 17, 14}, 2), (Points{{12, 12}, {14, 12}}));
    // The window at the origin has its object at 3 to 7 and 2 to 6, so it just fits, and the next
    // one to the right does not.
    EXPECT_EQ(centers({0, 0, 7, 6}, 1), (Points{{5, 4}}));
    // The rectangle is 3 wide and the object 4, so no window qualifies.
    EXPECT_EQ(centers({10, 10, 13, 20}, 1), Points());
    // Neither the limits of an int nor a step of INT_MAX may overflow: the first window is found
    // and the step leads past the rest.
    EXPECT_EQ(centers({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX), (Points{{5, 4}}));
}

TEST_F(CascadedClassifierTest, DetectGivesTheSumOfTheLastStageThatRan) {
    StrongClassifier impassable = randomStage(2, 1, 2);
    // Out of reach: the stage has five features, and their votes are at most 127 each, 635
    // together.
    impassable.setThreshold(1000);
    const CascadedClassifier cascade =
        HandMade::cascade({randomStage(1, 1, 1), impassable, randomStage(1, 1, 0)}, WINDOW);
    cascade.activate(layer_.rmct.stripLength(), layer_.mono.stripLength(),
                     layer_.integral.stripLength(), layer_.zoom, WINDOW);
    int score = 0;
    const auto detectFrom = [&](unsigned stage, const ZR::uchar* mono) {
        return cascade.detect(layer_.rmct.data(), mono, layer_.integral.row<uint32_t>(0), stage,
                              score);
    };
    // It starts behind the first HOG stage, and needs the HOG image all the same.
    EXPECT_FALSE(detectFrom(1, layer_.mono.data()));
    EXPECT_EQ(score, naiveScore(impassable, layer_, 0, 0, layer_.zoom));
    // Stage 3 lies behind the last one, so no stage runs: the window counts as accepted and the
    // score keeps the value it had.
    score = 77;
    EXPECT_TRUE(detectFrom(3, layer_.mono.data()));
    EXPECT_EQ(score, 77);
    EXPECT_ASSERTION(detectFrom(0, nullptr), "pMono");
}

TEST_F(CascadedClassifierTest, AllocatesNothingOnLayersItHasSeen) {
    const CascadedClassifier cascade = startingWith(randomStage(5, 0, 0));
    const Layer other({30, 25}, 1.44f);
    AdaObjects objects;
    const auto scanBoth = [&] {
        objects.clear();
        for (const Layer* layer : {&layer_, &other}) {
            cascade.addMatches(layer->rmct, layer->mono, layer->integral, objects, layer->zoom, 1);
        }
    };
    // The first round may allocate, for the probes of both layers and the room in `objects`, which
    // `clear` keeps. The layers lie on levels 1 and 2, so neither displaces the scaled features of
    // the other.
    scanBoth();
    EXPECT_EQ(countAllocations(scanBoth), 0u);
}

TEST_F(CascadedClassifierTest, RefusesImagesThatDoNotCoverTheWindows) {
    AdaObjects objects;
    // The last window starts at (29, 20) in the layer, which is (34, 24) in the frame, and
    // measures 14 by 12 there. It needs 48 columns and 36 rows, so a frame 47 wide or 35 high is
    // just too small.
    const ZR::Image narrow = Layer::frameIntegral({47, 36});
    const ZR::Image low = Layer::frameIntegral({49, 35});
    const ZR::Image fewCodes({40, 30}, ZR::COLOR_MODE_RMCT);
    // One cascade starts with RMCT features and one with a Haar feature, so that both ways to scan
    // the first stage are checked.
    for (const StrongClassifier& first : {randomStage(2, 0, 0), randomStage(0, 1, 0)}) {
        const CascadedClassifier cascade = startingWith(first);
        const auto scan = [&](const ZR::Image& rmct, const ZR::Image& integral) {
            cascade.addMatches(rmct, layer_.mono, integral, objects, layer_.mono.rect(), 1.2f, 1);
        };
        EXPECT_ASSERTION(scan(layer_.rmct, narrow), "ShiftX 34 not compatible");
        EXPECT_ASSERTION(scan(layer_.rmct, low), "ShiftY 24 not compatible");
        EXPECT_ASSERTION(scan(fewCodes, layer_.integral), "is out of");
        EXPECT_ASSERTION(layer_.scan(cascade, 0), "step");
    }
    // The images are refused before the first window is scored, so no object of a partial scan is
    // left behind.
    EXPECT_TRUE(objects.empty());
}

TEST_F(CascadedClassifierTest, RefusesLayersOfOtherModes) {
    AdaObjects objects;
    // Both images have the size of the layer, so the mode alone can be the reason for the refusal.
    const ZR::Image wideCodes = randomImage(layer_.mono.size(), ZR::COLOR_MODE_MONO16);
    const ZR::Image colour = randomImage(layer_.mono.size(), ZR::COLOR_MODE_RGB);
    const struct {
        const ZR::Image* rmct;
        const ZR::Image* mono;
        const char* fragment;
    } cases[] = {
        {&wideCodes, &layer_.mono, "have COLOR_MODE_MONO16, but need COLOR_MODE_RMCT"},
        {&layer_.mono, &layer_.mono, "have COLOR_MODE_MONO, but need COLOR_MODE_RMCT"},
        {&layer_.rmct, &colour, "have COLOR_MODE_RGB, but need COLOR_MODE_MONO"},
        {&layer_.rmct, &layer_.rmct, "have COLOR_MODE_RMCT, but need COLOR_MODE_MONO"},
    };
    for (const StrongClassifier& first : {randomStage(2, 0, 0), randomStage(0, 1, 0)}) {
        const CascadedClassifier cascade = startingWith(first);
        for (const auto& each : cases) {
            EXPECT_ASSERTION(cascade.addMatches(*each.rmct, *each.mono, layer_.integral, objects,
                                                layer_.mono.rect(), layer_.zoom, 1),
                             each.fragment);
        }
    }
    EXPECT_TRUE(objects.empty());
}

// Each layer image in turn a header of its size and mode: refused by name, by every scan, before a
// pixel is read. The images are compact, as a header is, so that the scans behind `addMatches`
// find the cascade activated for their rows.
TEST_F(CascadedClassifierTest, RefusesLayerImagesWithoutPixels) {
    const ZR::Size size = layer_.mono.size();
    const ZR::Image images[] = {ZR::Image(layer_.rmct), ZR::Image(layer_.mono),
                                ZR::Image(layer_.integral)};
    const char* const names[] = {"rmct_ has no pixels", "mono_ has no pixels",
                                 "integral_ has no pixels"};
    const ZR::Rect corners(0, 0, size.width - WINDOW.width, size.height - WINDOW.height);
    using Scan = std::function<void(const CascadedClassifier&, const ZR::Image* const*)>;
    // Wraps a scan that takes a zoom level and the corners of the windows. Such a scan does not
    // activate the cascade itself, which is why the loop below runs `addMatches` first.
    const auto scanOf = [&](auto member) -> Scan {
        return [member, corners, this](const CascadedClassifier& cascade,
                                       const ZR::Image* const* layer) {
            AdaObjects objects;
            (cascade.*member)(*layer[0], *layer[1], *layer[2], objects, corners,
                              zoomLevel(layer_.zoom), 1);
        };
    };
    const std::pair<const char*, Scan> scans[] = {
        {"addMatches of a rect",
         [&](const CascadedClassifier& cascade, const ZR::Image* const* layer) {
             AdaObjects objects;
             cascade.addMatches(*layer[0], *layer[1], *layer[2], objects, ZR::Rect(size),
                                layer_.zoom, 1);
         }},
        {"addMatches",
         [&](const CascadedClassifier& cascade, const ZR::Image* const* layer) {
             AdaObjects objects;
             cascade.addMatches(*layer[0], *layer[1], *layer[2], objects, layer_.zoom, 1);
         }},
        {"addMatchesStatic", scanOf(&CascadedClassifier::addMatchesStatic)},
        {"addMatchesDynamic", scanOf(&CascadedClassifier::addMatchesDynamic)},
    };
    for (const auto& entry : scans) {
        const char* const what = entry.first;
        const Scan& scan = entry.second;
        const bool dynamic = std::string(what) == "addMatchesDynamic";
        // The dynamic scan needs a first stage of Haar features only, the others are tried with
        // one that begins with RMCT features.
        const CascadedClassifier cascade = startingWith(
            dynamic ? HandMade::stage(0, HandMade::haar({1, 2, 9, 8}, {}, indexVotes()))
                    : randomStage(2, 1, 1));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << what << ", " << names[i]);
            AdaObjects objects;
            cascade.addMatches(images[0], images[1], images[2], objects, layer_.zoom, 1);
            const ZR::Image* layer[] = {&images[0], &images[1], &images[2]};
            // With all pixels present the scan must go through, which shows that the refusal below
            // is due to the header alone.
            scan(cascade, layer);
            ZR::Image header;
            header.createHeader(images[i].size(), images[i].colorMode());
            layer[i] = &header;
            EXPECT_ASSERTION(scan(cascade, layer), names[i]);
        }
    }
}

TEST_F(CascadedClassifierTest, RefusesAScanOfImagesOrALevelThatItIsNotActivatedFor) {
    // Every window passes, and the features reach the far corner of the window: laid out for other
    // images, or scaled by a larger zoom, they read past these.
    const auto whole = HandMade::haar(ZR::Rect(WINDOW), {}, indexVotes());
    const auto corner = HandMade::rmct(WINDOW.width - 1, WINDOW.height - 1, indexVotes());
    // With the threshold INT_MIN no window is turned away early, so the features of this stage
    // would be read for each of them.
    const StrongClassifier reaching = HandMade::stage(
        INT_MIN, corner, whole, HandMade::hog({1, 1, 11, 9}, {1, 1, 6, 9}, 0, indexVotes()));
    // Holds exactly one window at the same zoom. Its rows take 12 + 5 = 17 bytes of RMCT codes and
    // (14 + 1) * 4 + 8 = 68 bytes of integral image, the numbers in the first message.
    const Layer oneWindow(WINDOW, layer_.zoom);
    const int rmctRows = layer_.rmct.stripLength();
    const int monoRows = layer_.mono.stripLength();
    const int integralRows = layer_.integral.stripLength();
    struct Case {
        const char* what;
        std::function<void(CascadedClassifier&)> prepare;
        const Layer& scanned;
        const char* message;
    };
    // 1.31 shares the level of the layer's 1.2; 2 lies three levels above it.
    const Case cases[] = {
        {"the layer of another size", [](CascadedClassifier&) {}, oneWindow,
         "rows of 46 and 208 bytes, not 17 and 68"},
        {"rows of no image",
         [](CascadedClassifier& cascade) { cascade.activate(4000, 4000, 16000, 1.2f, WINDOW); },
         layer_, "rows of 4000 and 16000 bytes, not 46 and 208"},
        {"mono rows of no image",
         [&](CascadedClassifier& cascade) {
             cascade.activate(rmctRows, 4000, integralRows, 1.2f, WINDOW);
         },
         layer_, "mono rows of 4000 bytes, not 44"},
        {"a zoom of another level",
         [&](CascadedClassifier& cascade) {
             cascade.activate(rmctRows, monoRows, integralRows, 2.0f, WINDOW);
         },
         layer_, "scales its Haar features by 2, not by the level's 1.2"},
        {"a stage on its own at another zoom of the level",
         [&](CascadedClassifier& cascade) {
             // Forgotten first, as otherwise the stage would keep the 1.2 that the scan before has
             // set for this level.
             cascade.stages()[1].forgetZoomLevel(1.31f);
             cascade.stages()[1].activate(rmctRows, integralRows, 1.31f);
         },
         layer_, "stage 1 scales its Haar features by 1.31"},
        {"HOG features placed in another part of the window",
         [](CascadedClassifier& cascade) {
             cascade.stages()[1].moveHogRoi({0, 0, 40, 40});
         },
         layer_, "stage 1 reads the HOG image of Rect(0, 0, 40, 40), not of Rect(0, 0, 12, 10)"},
        {"a narrower window",
         [](CascadedClassifier& cascade) {
             cascade.setMonoSize({WINDOW.width - 1, WINDOW.height});
         },
         layer_, "reads outside the window Size(11, 10)"},
    };
    AdaObjects objects;
    for (const StrongClassifier& first :
         {HandMade::stage(INT_MIN, corner), HandMade::stage(INT_MIN, whole)}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(each.what);
            CascadedClassifier cascade = HandMade::cascade({first, reaching}, WINDOW);
            // Activates the cascade properly for the layer, so that `prepare` changes just one
            // thing. The scan below is called directly and uses whatever activation it finds.
            layer_.scan(cascade);
            each.prepare(cascade);
            const Layer& layer = each.scanned;
            const ZR::Rect corners(0, 0, layer.mono.width() - WINDOW.width,
                                   layer.mono.height() - WINDOW.height);
            // The first stage decides which scan fits: the dynamic one if it has no RMCT features,
            // else the static one.
            const auto scan = first.rmctClassifiers().empty()
                                  ? &CascadedClassifier::addMatchesDynamic
                                  : &CascadedClassifier::addMatchesStatic;
            EXPECT_ASSERTION((cascade.*scan)(layer.rmct, layer.mono, layer.integral, objects,
                                             corners, zoomLevel(layer.zoom), 1),
                             each.message);
        }
    }
    EXPECT_TRUE(objects.empty());
}

TEST_F(CascadedClassifierTest, RefusesStagesThatCannotBeScored) {
    const auto withBlock = [](const ZR::Rect& block) {
        return HandMade::stage(0, HandMade::hog(block, block, 0, indexVotes()));
    };
    // Behind the first stage, a stage needs both RMCT and Haar features, so the second and third
    // case each lack one kind. The two HOG blocks touch the left and the right edge of the window,
    // where the pixel beside the block is missing.
    const std::pair<std::vector<StrongClassifier>, const char*> cases[] = {
        {{}, "Activating empty cascade Classifier pattern"},
        {{randomStage(2, 0, 0), randomStage(2, 0, 0)}, "pHaarBegin_"},
        {{randomStage(2, 0, 0), randomStage(0, 2, 0)}, "pRmctBegin_"},
        {{withBlock({0, 1, 5, 5})}, "Size(12, 10): the HOG block Rect(0, 1, 5, 5)"},
        {{withBlock({1, 1, 12, 5})}, "Size(12, 10): the HOG block Rect(1, 1, 12, 5)"},
    };
    for (const auto& each : cases) {
        EXPECT_ASSERTION(layer_.scan(HandMade::cascade(each.first, WINDOW)), each.second);
    }
}

TEST_F(CascadedClassifierTest, RefusesACascadeChangedSinceItsLastScan) {
    const ZR::Rect corners(0, 0, layer_.mono.width() - WINDOW.width,
                           layer_.mono.height() - WINDOW.height);
    using Scan = std::function<void(const CascadedClassifier&)>;
    // Each way into a scan has to notice the change by itself, since a host may call any of them
    // next.
    const std::pair<const char*, Scan> routes[] = {
        {"addMatches of the layer", [&](const auto& cascade) { layer_.scan(cascade, 2); }},
        {"addMatches of a rectangle",
         [&](const auto& cascade) {
             AdaObjects objects;
             cascade.addMatches(layer_.rmct, layer_.mono, layer_.integral, objects, {3, 2, 35, 25},
                                layer_.zoom, 1);
         }},
        {"addMatchesStatic or addMatchesDynamic",
         [&](const auto& cascade) {
             const auto scan = cascade.stages().front().rmctClassifiers().empty()
                                   ? &CascadedClassifier::addMatchesDynamic
                                   : &CascadedClassifier::addMatchesStatic;
             AdaObjects objects;
             (cascade.*scan)(layer_.rmct, layer_.mono, layer_.integral, objects, corners,
                             zoomLevel(layer_.zoom), 1);
         }},
    };
    // Reads the last column of the window, which `misplacements` asks for: otherwise a window
    // narrower by one would still hold all features.
    const auto corner = HandMade::rmct(WINDOW.width - 1, WINDOW.height - 1, alwaysFor());
    const auto whole = HandMade::haar(ZR::Rect(WINDOW), {}, alwaysFor());
    for (const StrongClassifier& first : {HandMade::stage(1, corner), HandMade::stage(1, whole)}) {
        for (const Misplacement& misplacement : misplacements(WINDOW)) {
            for (const auto& route : routes) {
                SCOPED_TRACE(std::string(misplacement.what) + ", then " + route.first);
                // Built anew for each route, because the change stays in the cascade. The scan
                // before the change must find objects, which shows that the cascade was valid and
                // activated.
                CascadedClassifier cascade =
                    HandMade::cascade({first, HandMade::stage(1, corner, whole)}, WINDOW);
                EXPECT_FALSE(layer_.scan(cascade).empty());
                misplacement.change(cascade);
                EXPECT_ASSERTION(route.second(cascade), misplacement.named);
            }
        }
    }
}

TEST_F(CascadedClassifierTest, DetectsWithFeaturesBeyondTheWindowForWhatItIsActivatedFor) {
    // The host's pointers reach far enough into the layer for all of them.
    const ZR::Point window(9, 8);
    // One pixel more on each side than the window, which gives the HOG block below the margin it
    // needs: it ends at 12 and 10, the edge of the window itself.
    const ZR::Size larger(WINDOW.width + 1, WINDOW.height + 1);
    const ZR::Rect edge(1, 1, WINDOW.width, WINDOW.height);
    const StrongClassifier stages[] = {
        HandMade::stage(INT_MIN, HandMade::hog(edge, {4, 3, 9, 7}, 2, indexVotes())),
        HandMade::stage(INT_MIN, HandMade::rmct(3, WINDOW.height + 4, indexVotes())),
        HandMade::stage(INT_MIN, HandMade::haar({2, 1, WINDOW.width + 3, 8}, {}, indexVotes())),
    };
    for (const StrongClassifier& stage : stages) {
        const CascadedClassifier cascade = HandMade::cascade({stage}, WINDOW);
        cascade.activate(layer_.rmct.stripLength(), layer_.mono.stripLength(),
                         layer_.integral.stripLength(), layer_.zoom, larger);
        // The integral image belongs to the frame, so its pointer starts at the scaled corner: (9,
        // 8) at zoom 1.2 becomes (10, 9). The other two pointers start at the corner in the layer.
        const ZR::Point inFrame(zoomed(window.x, layer_.zoom), zoomed(window.y, layer_.zoom));
        int score = 0;
        EXPECT_TRUE(cascade.detect(layer_.rmct.data(window.x, window.y),
                                   layer_.mono.data(window.x, window.y),
                                   layer_.integral.row<uint32_t>(inFrame.y) + inFrame.x, 0, score));
        // The threshold lets the stage pass with whatever it reads, so only the sum tells whether
        // the right pixels were used.
        EXPECT_EQ(score, naiveScore(stage, layer_, window.x, window.y, layer_.zoom));
    }
}

}  // namespace
