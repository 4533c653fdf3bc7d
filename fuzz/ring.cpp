// A ring file, then a scan with it.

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

}  // namespace

void fuzz(const std::string& input) {
    accepts([&] {
        const InputFile file(input, ".ring");
        ClassifierRing ring(file.path());
        accepts([&] { scan(ring); });
        if (ring.save(file.path())) {
            require(ring.load(file.path()), "a saved ring loads back");
        }
    });
}
