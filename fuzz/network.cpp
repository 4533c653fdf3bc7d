// A network file, then a forward pass with it.

#include <numeric>
#include <sstream>

#include "Fuzzing.h"
#include "NNDetector.h"
#include "ZR_ArchiveI.h"
#include "ZR_ArchiveO.h"

namespace {

/// The patch is the caller's to supply, so its size is no fault of the library.
ZR::Image patchFor(const NnDetector& net) {
    constexpr int MAX_SIDE = 40;
    const ZR::Size size(std::min(net.getSize().width, MAX_SIDE),
                        std::min(net.getSize().height, MAX_SIDE));
    ZR::Image patch(size, net.getInputColorMode());
    for (int y = 0; y < size.height; ++y) {
        std::iota(patch.row(y), patch.row(y) + patch.rowBytes(), static_cast<uint8_t>(7 * y));
    }
    return patch;
}

}  // namespace

void fuzz(const std::string& input) {
    NnDetector net;
    std::istringstream in(input);
    ZR::ArchiveI reader(in);
    if (!accepts([&] { reader& net; })) {
        return;
    }
    accepts([&] {
        net.detect(patchFor(net));
        net.getOutputBlobs();
    });
    accepts([&] { net.clone()->detect(patchFor(net)); });

    std::ostringstream out;
    ZR::ArchiveO writer(out);
    accepts([&] { writer& net; });
    accepts([&] { net.saveToCpp(out, "fuzzed"); });
}
