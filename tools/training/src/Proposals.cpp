/*
 * Scans pictures with a ring whose cascades are cut to their first stages, and writes what it
 * finds as records. propose builds the short ring and one detector, which findGroups uses again
 * for every picture; writeRecord then stores each location with the patches taken there. Records
 * come in picture order, the given window before the groups that were found.
 */
#include "Proposals.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "ClassifierRing.h"
#include "PalmScan.h"
#include "PatternDetector.h"
#include "Pictures.h"

namespace training {
namespace {

constexpr int GIVEN_WINDOW = -1;
constexpr ZR::Size PATCH_SIZES[] = {{35, 33}, {50, 60}};

// A record is these 28 bytes, then the pixels of both patches, 35 * 33 + 50 * 60 = 4155 bytes.
struct Header {
    int32_t picture;
    int32_t rank;
    float x;
    float y;
    float width;
    float angle;
    int32_t thumbRight;
};

void writeRecord(const ZR::Image& mono, int number, int rank, const ZR::ObjectLocation& location,
                 std::ostream& records) {
    const Header header{number,
                        rank,
                        location.center.x,
                        location.center.y,
                        location.size.width,
                        location.angle,
                        location.side == ZR::Side::RIGHT};
    records.write(reinterpret_cast<const char*>(&header), sizeof header);
    for (const ZR::Size& size : PATCH_SIZES) {
        ZR::Image patch(size, ZR::COLOR_MODE_MONO);
        location.getPatch(mono, size, patch);
        records.write(patch.row<char>(0), size.area());
    }
}

CascadedClassifier firstStages(const CascadedClassifier& whole, size_t count) {
    CascadedClassifier cascade;
    // Copies the base part alone, so the new cascade has the properties but starts without stages.
    static_cast<ClassifierProperties&>(cascade) = whole;
    for (size_t i = 0; i < count; ++i) {
        cascade.addStrongClassifier(whole.stages().at(i));
    }
    return cascade;
}

std::vector<AdaObject> findGroups(PatternDetector& detector, const ZR::Image& mono) {
    ScanImages images(mono);
    images.pyramid.compute();
    detector.reset();
    // The images live for this call only, so each picture must set its own before detect runs.
    detector.setData(images.pyramid, images.integral, nullptr, nullptr);
    ZR::DetectRegion region;
    region.rect = mono.rect();
    std::vector<AdaObject> groups;
    detector.detect(groups, region);
    return groups;
}

}  // namespace

void propose(const std::string& ringPath, size_t stageCount, std::istream& pictures,
             std::ostream& records) {
    const ClassifierRing whole(ringPath);
    // Sized at once, since the ring gets pointers to the elements, which must not move.
    std::vector<CascadedClassifier> cascades(whole.getNumClassifiers());
    std::vector<CascadedClassifier*> pointers;
    for (int i = 0; i < whole.getNumClassifiers(); ++i) {
        cascades[i] = firstStages(whole.getCascade(i), stageCount);
        pointers.push_back(&cascades[i]);
    }
    ClassifierRing ring(pointers);
    PatternDetector detector(&ring, ZR::AngleRange(-30, 30), ZR::Side::BOTH, palmScanParameters());

    // Numbers count every picture from 0, so one with neither a hand nor a group leaves a gap in
    // the records.
    for (int number = 0; pictures; ++number) {
        for (const Picture& picture : readPictures(pictures, 1)) {
            if (picture.hand.isSet()) {
                writeRecord(picture.mono, number, GIVEN_WINDOW, picture.hand, records);
            }
            int rank = 0;
            for (const AdaObject& group : findGroups(detector, picture.mono)) {
                writeRecord(picture.mono, number, rank++, group.toLocationState(), records);
            }
        }
    }
}

}  // namespace training
