/*
 * Checks the text format of a ring of cascades against a worked example that is spelled out by
 * hand. The tests load that text, or damaged and extended variants of it, and compare the fields,
 * the detections and the bytes that are saved again. The fixture's ring starts as the hand-made
 * one and is replaced by what a test loads, so a test that loads nothing saves the hand-made ring.
 * load() and save() report failure by their result, while the constructor that takes a path
 * asserts.
 */
#include "CascadeTesting.h"
#include "PatternDetector.h"
#include "TestFiles.h"
#include "ZR_Utils.h"

namespace {

using namespace Testing;

std::string repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

// A vote table has 256 entries, here -56 followed by 255 times 3. The odd first entry makes a
// table that is read from the wrong place compare unequal.
const std::string VOTES = "-56 " + repeated("3 ", 255) + "\n";
// Boxes are written top before left, but right before bottom: "1 2 11 9" is the rectangle from (2,
// 1) to (11, 9). The line "1 1 1" counts the Haar, RMCT and HOG features, which follow in that
// order, and -17 is the stage's threshold.
const std::string CASCADE =
    "12 10\n8 6\nhand\n1\n1\n-30\n"
    "1 1 1\n-17 0\n"
    "1 2 11 9\t3 4 7 8\t" +
    VOTES + "11 9 " + VOTES + "2 1 10 8\t3 2 6 5\t4 " + VOTES + "\n" + repeated("0 ", 1000) + "\n";
const std::string CASCADES = "hand\n1\n" + CASCADE;

class RingFile : public testing::Test {
protected:
    bool load(const std::string& text) { return ring_.load(directory_.write("a.ring", text)); }

    TempDirectory directory_;
    HandMade::Ring handMade_;
    // Refers into handMade_, which must therefore be declared first.
    ClassifierRing& ring_ = handMade_.ring;
    // Differs from the a.ring that load() writes, so saving here leaves the loaded file alone. It
    // is built from directory_, which must be declared before it.
    const std::string path_ = directory_.path("b.ring");
};

TEST_F(RingFile, ReadsAndWritesTheWorkedExample) {
    // The first = splits a config line, so "a=b=c" is the key a with the value "b=c". What follows
    // the first "log" line is kept byte for byte: the carriage return, the empty line and even a
    // second "log" line.
    const std::string text = CASCADES + "config\na=b=c\nsize=35\nlog\nfirst\r\n\nlog\nlast";
    ASSERT_TRUE(load(text));
    EXPECT_EQ(ring_.getConfig(), (mapStringString{{"a", "b=c"}, {"size", "35"}}));
    EXPECT_EQ(ring_.getLog(), "first\r\n\nlog\nlast");

    const CascadedClassifier& cascade = ring_.getCascade(0);
    EXPECT_EQ(cascade.getObjectRect(), ZR::Rect(0, 0, 12, 10));
    EXPECT_EQ(cascade.getBaseSize(), ZR::Size(8, 6));
    EXPECT_EQ(cascade.getSide(), ZR::Side::BOTH);
    EXPECT_EQ(cascade.getAngle(), -30);
    const StrongClassifier& stage = cascade.stages().at(0);
    ZR::schar* const votes = HandMade::table([](int i) { return i == 0 ? -56 : 3; });
    EXPECT_EQ(stage.getThreshold(), -17);
    EXPECT_TRUE(stage.haarClassifiers().at(0) ==
                HandMade::haar({2, 1, 11, 9}, {4, 3, 7, 8}, votes));
    EXPECT_TRUE(stage.rmctClassifiers().at(0) == HandMade::rmct(11, 9, votes));
    EXPECT_TRUE(stage.hogClassifiers().at(0) ==
                HandMade::hog({1, 2, 10, 8}, {2, 3, 6, 5}, 4, votes));

    ASSERT_TRUE(ring_.save(path_));
    EXPECT_EQ(readFile(path_), text);
}

TEST_F(RingFile, ASavedRingDetectsAsBefore) {
    // Asks for the derived variants before saving. They must not reach the file, which is why the
    // loaded ring has to hold one cascade again.
    ring_.getClassifiers({}, ZR::Side::BOTH);
    ASSERT_TRUE(ring_.save(path_));
    ClassifierRing loaded(path_);
    ASSERT_EQ(loaded.getNumClassifiers(), 1);
    EXPECT_EQ(textOf(loaded.getCascade(0)), textOf(handMade_.base));

    // A detector must keep working when its ring is loaded anew. The file with zero cascades is
    // valid, so that load succeeds and empties the ring before the detector runs.
    PatternDetector detector = loaded.getDetector({}, ZR::Side::BOTH, 1);
    ASSERT_TRUE(loaded.load(directory_.write("empty.ring", "empty\n0\n")));  // Must not harm it.
    ZR::Image frame = HandMade::background();
    HandMade::paint(frame, {70, 50}, 1, 1, ZR::Side::LEFT);
    const DetectorResult result = detectIn(frame, detector);
    EXPECT_EQ(result.name, "pattern");
    EXPECT_EQ(result.location.center, ZR::PointF(70, 50));
}

TEST_F(RingFile, ReplacesConfigAndLogWhichAreBothOptional) {
    // The cases share one ring, so each also shows that config and log of the case before are
    // gone. A line without = becomes its own value, the last of two equal keys wins, and an
    // unknown section ends the reading without an error: neither its k=v nor the log after it is
    // taken.
    const std::tuple<const char*, mapStringString, const char*> cases[] = {
        {"config\nbare\nk=1\nk=2\nlog\ntext", {{"bare", "bare"}, {"k", "2"}}, "text"},
        {"", {}, ""},
        {"log\ntext", {}, "text"},
        {"config\nk=v", {{"k", "v"}}, ""},
        {"other\nk=v\nlog\ntext", {}, ""},
    };
    for (const auto& [tail, config, log] : cases) {
        ASSERT_TRUE(load(CASCADES + tail));
        EXPECT_EQ(ring_.getConfig(), config);
        EXPECT_EQ(ring_.getLog(), log);
    }
}

TEST_F(RingFile, WrapsVotesBeyondASignedByte) {
    // 200 does not fit a signed byte and becomes 200 - 256 = -56, which is the vote of the worked
    // example.
    ASSERT_TRUE(load(ZR::replaceString(CASCADES, "-56", "200")));
    EXPECT_EQ(textOf(ring_.getCascade(0)) + "\n", CASCADE);
}

TEST_F(RingFile, RefusesDamage) {
    // Each pair replaces one piece of the worked example. Among the less obvious ones, 267 would
    // pass for column 11 if it were cut to a byte (267 - 256), "3 1 7 8" starts left of its outer
    // box (1 < 2), "3 7 4 8" has its left beyond its right, and "3 2 11 5" leaves the HOG block,
    // which ends at 10.
    const std::pair<const char*, const char*> damages[] = {
        {"hand\n1\n12", "hand\n-1\n12"},
        {"hand\n1\n12", "hand\nx\n12"},
        {"12 10\n", "0 10\n"},
        {"12 10\n", "-12 -10\n"},
        {"12 10\n", "2147483647 10\n"},
        {"8 6\n", "8 -6\n"},
        {"hand\n1\n1\n", "hand\n2\n1\n"},
        {"1\n-30\n", "10001\n-30\n"},
        {"1\n-30\n", "-1\n-30\n"},
        {"-30\n", "-2147483648\n"},
        {"1 1 1\n", "1 -1 1\n"},
        {"1 1 1\n", "1 1 10001\n"},
        {"1 2 11 9\t", "1 2 13 9\t"},
        {"1 2 11 9\t", "-1 2 11 9\t"},
        {"3 4 7 8\t", "3 1 7 8\t"},
        {"3 4 7 8\t", "3 7 4 8\t"},
        {"3 4 7 8\t", "3 900 900 8\t"},
        {"\n11 9 ", "\n12 9 "},
        {"\n11 9 ", "\n11 -1 "},
        {"\n11 9 ", "\n267 9 "},
        {"2 1 10 8\t", "2 1 10 11\t"},
        {"3 2 6 5\t", "3 2 11 5\t"},
        {"\t4 -56", "\t6 -56"},
        {"\t4 -56", "\t-1 -56"},
        {"-56", "many"},
    };
    for (const auto& [from, to] : damages) {
        EXPECT_FALSE(load(ZR::replaceString(CASCADES, from, to))) << to;
        EXPECT_TRUE(ring_.getClassifiers({}, ZR::Side::BOTH).empty()) << to;
    }
    // Cuts the file short at every length below 60 and then at each 97th. The text ends in "0 \n",
    // so size() - 2 would still hold the last number and be complete; the loop stops before it.
    for (size_t length = 0; length < CASCADES.size() - 2; length += length < 60 ? 1 : 97) {
        EXPECT_FALSE(load(CASCADES.substr(0, length))) << length;
    }
}

TEST_F(RingFile, KeepsTheCascadesBeforeTheDamage) {
    // The header promises two cascades, but "config" stands where the second should start. load()
    // fails, yet the first cascade stays usable with its eight variants.
    EXPECT_FALSE(load("hand\n2\n" + CASCADE + "config\n"));
    EXPECT_EQ(ring_.getClassifiers({}, ZR::Side::BOTH).size(), 8u);
}

TEST_F(RingFile, TakesAHogBlockAtTheWindowsEdgeWhichOnlyItsDetectorsRefuse) {
    // The worked example's block, moved to each edge of the 12 x 10 window, and its cascade to 45
    // degrees, where the other has no variant.
    const char* const blocks[] = {"2 0 10 8\t", "0 1 10 8\t", "2 1 12 8\t", "2 1 10 10\t"};
    for (const char* const block : blocks) {
        SCOPED_TRACE(block);
        // The new angle lets a detector pick either cascade by its angle range alone.
        const std::string edge =
            ZR::replaceString(ZR::replaceString(CASCADE, "2 1 10 8\t", block), "\n-30\n", "\n45\n");
        CascadedClassifier cascade;
        std::istringstream text(edge);
        ASSERT_TRUE(cascade.load(text));
        EXPECT_EQ(textOf(cascade) + "\n", edge);

        const std::string file = "hand\n2\n" + CASCADE + edge + "config\nlog\n";
        ASSERT_TRUE(load(file));
        EXPECT_EQ(ring_.getNumClassifiers(), 2);
        ASSERT_TRUE(ring_.save(path_));
        EXPECT_EQ(readFile(path_), file);
        EXPECT_TRUE(ring_.saveHeader(directory_.path("edges.h")));

        // A HOG block needs one pixel around it, so a block that touches the window's edge reads
        // outside. The ranges select one cascade each: -30 runs, and 45 is refused as soon as the
        // detector is built.
        const PatternDetector::Parameters parameters(1, 1, 0.2f, {});
        PatternDetector good(&ring_, {-30, -30}, ZR::Side::BOTH, parameters);
        EXPECT_NO_THROW(detectIn(HandMade::background(), good));
        EXPECT_ASSERTION(PatternDetector(&ring_, {45, 45}, ZR::Side::BOTH, parameters),
                         "stage 0 of 'hand' reads outside the window Size(12, 10): the HOG block");
    }
}

TEST_F(RingFile, AssertsOnAFileItCannotUse) {
    EXPECT_ASSERTION(ClassifierRing(directory_.path("none.txt")), "cannot open file '");
    // The content is valid here; the extension alone is refused.
    EXPECT_ASSERTION(ClassifierRing(directory_.write("a.txt", CASCADES)), "only ring files");
    EXPECT_ASSERTION(ClassifierRing(directory_.write("a.ring", "hand\n1\n")), "damaged");
}

TEST_F(RingFile, WritesNothingThatItCouldNotReadBack) {
    const std::function<void(HandMade::Ring&)> changes[] = {
        [](auto& made) { made.ring.setName(""); },
        [](auto& made) { made.ring.setName("open palm"); },
        [](auto& made) { made.base.setName("open\tpalm"); },
        [](auto& made) {
            // Would be written as "a=b=c" and read back as the key a with the value "b=c".
            made.ring.setConfig({{"a=b", "c"}});
        },
        [](auto& made) {
            // The second line of this value would start the log when read back.
            made.ring.setConfig({{"a", "b\nlog"}});
        },
        [](auto& made) {
            made.base.setMonoSize({20, 20});
        },
    };
    // path_ names this file, so each refused save must leave its content as it is.
    directory_.write("b.ring", "before");
    for (const auto& change : changes) {
        HandMade::Ring made;
        change(made);
        EXPECT_FALSE(made.ring.save(path_));
    }
    EXPECT_EQ(readFile(path_), "before");
    EXPECT_FALSE(ring_.save(FULL_DISK));
    EXPECT_FALSE(ring_.save(directory_.path("none/a.ring")));
}

TEST_F(RingFile, AFailedWriteKeepsTheOldFileAndItsSource) {
    const std::string source = directory_.write("ring.h", "before");
    directory_.write("b.ring", "before");
    {
        // Both outputs are longer than 64 bytes, so the writes fail midway instead of at opening.
        const FileSizeLimit limit(64);
        EXPECT_FALSE(ring_.save(path_));
        EXPECT_FALSE(ring_.saveHeader(source));
    }
    EXPECT_EQ(readFile(path_), "before");
    EXPECT_EQ(readFile(source), "before");
    // No half-written or temporary file may stay behind.
    EXPECT_EQ(listNames(directory_.path()), (std::vector<std::string>{"b.ring", "ring.h"}));
}

}  // namespace
