/*
 * Tests the C++ source that a ring writes of itself, from two sides. The GeneratedRing tests use a
 * header that was generated during the build and compiled in here, and compare its cascades,
 * config and detections with the hand-made ring it came from. The RingGenerator tests write
 * headers into a temporary directory and look at their text, their names and the cases in which no
 * header may appear.
 */
#include <unistd.h>

#include "CascadeTesting.h"
#include "TestFiles.h"
#include "ZR_FileUtils.h"

// Written at build time, by generator/WriteHandMadeRing.cpp.
#include "generatedRing.h"

namespace {

using namespace Testing;

TEST(GeneratedRing, HoldsWhatItWasWrittenFrom) {
    HandMade::Ring source;
    // The generated ring carries the name of its header, and the name is part of a cascade's text,
    // so the source takes the same name before the comparison.
    source.ring.setName("generatedRing");
    const ClassifierRing* const ring = generatedRing();
    // Repeated calls return the same ring instead of building another.
    EXPECT_EQ(generatedRing(), ring);
    ASSERT_EQ(ring->getNumClassifiers(), 1);
    EXPECT_EQ(textOf(ring->getCascade(0)), textOf(source.base));
    EXPECT_EQ(ring->getConfig(), HandMade::awkwardConfig());
}

TEST(GeneratedRing, DetectsLikeItsSource) {
    ZR::Image frame = HandMade::background();
    HandMade::paint(frame, {30, 30});
    HandMade::paint(frame, {100, 70}, 1, 3, ZR::Side::LEFT);
    DetectorData data;
    data.compute(frame, frame.rect());
    // Both rings search the same precomputed data, so a difference in the objects can come from
    // the rings alone. The detector refers to data, which is therefore declared outside and
    // outlives it.
    const auto objectsOf = [&](ClassifierRing& ring) {
        PatternDetector detector = ring.getDetector({}, ZR::Side::BOTH, 0);
        detector.setData(data.rmctPyramid, data.integral, nullptr, nullptr);
        AdaObjects objects;
        detector.detect(objects, regionOf(frame));
        return objects;
    };
    HandMade::Ring source;
    EXPECT_EQ(objectsOf(*generatedRing()).size(), 2u);
    EXPECT_EQ(objectsOf(*generatedRing()), objectsOf(source.ring));
}

TEST(GeneratedRing, KeepsOneDetectorForEachRequest) {
    const PatternDetector::Parameters parameters(1, 1, 0.2f, {});
    // Without an angle range the request equals one for {-30, 30} and returns the same detector. A
    // wider range or another first parameter gives a different one. Holding the pointer keeps the
    // first detector alive, so a new one cannot reuse its address.
    const ZR::SharedPtr<BaseDetector> detector = generatedRing(parameters);
    EXPECT_EQ(generatedRing(parameters, {-30, 30}).get(), detector.get());
    EXPECT_NE(generatedRing(parameters, {-30, 60}).get(), detector.get());
    EXPECT_NE(generatedRing({2, 1, 0.2f, {}}).get(), detector.get());

    ZR::Image frame = HandMade::background();
    HandMade::paint(frame, {30, 30}, 1, 0, ZR::Side::LEFT);
    EXPECT_EQ(detectIn(frame, *detector).name, "generatedRing");
}

class RingGenerator : public testing::Test {
protected:
    // Takes the cascades by value because the ring wants pointers to non-const objects, while
    // cascade_ is const. The copies live until the header has been saved.
    bool generate(std::vector<CascadedClassifier> bases, const std::string& fileName = "palm.h") {
        std::vector<CascadedClassifier*> cascades;
        for (CascadedClassifier& base : bases) {
            cascades.push_back(&base);
        }
        return ClassifierRing(cascades).saveHeader(directory_.path(fileName));
    }

    std::string source() const { return readFile(directory_.path("palm.h")); }

    LogCapture log_;
    TempDirectory directory_;
    const CascadedClassifier cascade_ = HandMade::patternCascade();
};

TEST_F(RingGenerator, NamesEverythingAfterTheFile) {
    ASSERT_TRUE(generate({cascade_}));
    EXPECT_CONTAINS(log_.text(), "fileName = " + directory_.path("palm.h"));
    // The suffix r01 is cascade 0, stage 1. A row starts with the numbers of its feature, two for
    // this RMCT feature and eight for the Haar feature below, and the votes follow.
    EXPECT_CONTAINS(source(),
                    "\tstatic cData weak_classifiers_palm_r01[3][266] = {\n\t{6, 15,-10,");
    EXPECT_CONTAINS(source(), "\t{1, 2, 20, 14, 4, 2, 9, 8,-10,");
    // One entry for each of the three stages: their numbers of Haar features.
    EXPECT_CONTAINS(source(), "    short set_weak_classifiers_haar_n_palm_r0[3] = {0, 2, 1, };\n");
    EXPECT_CONTAINS(source(), "    palm_r0_cascadedClassifier.setMonoSize(ZR::Size(25, 21));\n");
}

TEST_F(RingGenerator, SeparatesCascadeFromStageBeyondTenCascades) {
    ASSERT_TRUE(generate(std::vector(10, cascade_)));
    EXPECT_CONTAINS(source(), "cData weak_classifiers_palm_r92[");
    // The eleventh cascade has the index 10, the first of two digits. Run together, cascade 1 with
    // stage 11 and cascade 11 with stage 1 would both be r111, so an underscore parts the numbers.
    ASSERT_TRUE(generate(std::vector(11, cascade_)));
    EXPECT_CONTAINS(source(), "cData weak_classifiers_palm_r10_2[");
    EXPECT_CONTAINS(source(), "setData(weak_classifiers_palm_r10_2[j] + 2);");
}

TEST_F(RingGenerator, WritesNothingThatWouldNotCompile) {
    // The right edge 128 lies one beyond the largest signed byte, 127, and the generated tables
    // keep coordinates in the same rows as the votes.
    const auto wide = HandMade::stage(0, HandMade::haar({0, 0, 128, 5}, {}, indexVotes()));
    EXPECT_FALSE(generate({HandMade::cascade({wide}, {128, 20})}));
    // A cascade without stages, and below a stage without features, would need arrays of size
    // zero, which C++ does not have.
    EXPECT_FALSE(generate({HandMade::cascade({})}));
    EXPECT_FALSE(generate({HandMade::cascade({StrongClassifier()})}));
    // The file's base name becomes an identifier in the source. It must therefore be neither empty
    // nor a keyword, must not start with a digit, and must not clash with a name that the
    // generated code uses.
    const std::pair<const char*, const char*> names[] = {
        {"open palm.h", "not an identifier"},
        {"2014.h", "not an identifier"},
        {"a\");evil(\".h", "not an identifier"},
        {".h", "not an identifier"},
        {"int.h", "not an identifier"},
        {"pRing.h", "the source uses it itself"},
        {"cData.h", "the source uses it itself"},
        {"NULL.h", "the source uses it itself"},
        {"parameters.h", "the source uses it itself"},
    };
    for (const auto& [file, reason] : names) {
        EXPECT_FALSE(generate({cascade_}, file)) << file;
        EXPECT_CONTAINS(log_.text(),
                        "cannot be named " + ZR::getFileNameBase(file) + ": " + reason);
    }
    // A refusal must come before the file is created, so not even an empty header may be left.
    std::vector<std::string> files;
    ZR::readFiles(directory_.path(), files, ".h");
    EXPECT_TRUE(files.empty());
}

TEST_F(RingGenerator, ReportsAFailedWrite) {
    EXPECT_FALSE(generate({cascade_}, "none/palm.h"));
    // The link lets the header be opened by its usual name while the data goes to FULL_DISK, so
    // the failure comes from writing and not from a missing directory.
    ASSERT_EQ(symlink(FULL_DISK, directory_.path("palm.h").c_str()), 0);
    EXPECT_FALSE(generate({cascade_}));
}

}  // namespace
