// A ring file, then a scan with it.

#include <cstdint>
#include <functional>
#include <random>

#include "ClassifierRing.h"
#include "Fuzzing.h"
#include "PatternDetector.h"

namespace {

ZR::Image noise() {
    ZR::Image frame(ZR::Size(53, 44), ZR::COLOR_MODE_MONO);
    std::generate_n(frame.data(), frame.size().area(), std::minstd_rand());
    return frame;
}

void scan(ClassifierRing& ring) {
    const ZR::Image frame = noise();
    DetectorData data;
    data.setPyramidParameters(1, 5);
    ZR::DetectRegion region;
    region.rect = frame.rect();

    // The whole circle and both sides: turned and mirrored cascades are made too.
    const PatternDetector::Parameters parameters(3, 1, 0.2f, ZR::RangeF());
    PatternDetector detector(&ring, ZR::AngleRange(), ZR::Side::BOTH, parameters);
    data.compute(frame, detector.getDataRoi(data, region).intersection(frame.rect()));
    DetectorResult result;
    detector.detect(data, region, result);
}

/// The ring's cascades again, each given its angle plus whole turns that the input picks, far
/// beyond what a ring file holds: they must come back at the same angles and scan alike.
void turnFar(const ClassifierRing& ring, const std::string& input) {
    constexpr int64_t FULL_TURN = 360;
    constexpr int64_t MOST_TURNS = (INT32_MAX - 540) / FULL_TURN;
    const auto turns = static_cast<int64_t>(std::hash<std::string>()(input) % MOST_TURNS);
    std::vector<CascadedClassifier> copies;
    for (int i = 0; i < ring.getNumClassifiers(); ++i) {
        const CascadedClassifier& cascade = ring.getCascade(i);
        copies.push_back(cascade);
        const int64_t far = cascade.getAngle() + (i % 2 == 0 ? turns : -turns) * FULL_TURN;
        copies.back().setAngle(static_cast<int>(far));
        require(copies.back().getAngle() == cascade.getAngle(), "whole turns keep an angle");
    }
    std::vector<CascadedClassifier*> pointers;
    for (CascadedClassifier& copy : copies) {
        pointers.push_back(&copy);
    }
    ClassifierRing farRing(pointers);
    accepts([&] { scan(farRing); });
}

}  // namespace

void fuzz(const std::string& input) {
    accepts([&] {
        const InputFile file(input, ".ring");
        ClassifierRing ring(file.path());
        turnFar(ring, input);
        accepts([&] { scan(ring); });
        if (ring.save(file.path())) {
            require(ring.load(file.path()), "a saved ring loads back");
        }
    });
}
