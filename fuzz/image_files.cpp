// Netpbm files.

#include <sstream>

#include "Fuzzing.h"
#include "ZR_Image.h"

namespace {

// Saves what loads from the input, then loads that output and expects the same bytes from a second
// save.
std::string saved(const ZR::Image& image) {
    std::ostringstream file;
    image.savePgm(file);
    return file.str();
}

}  // namespace

void fuzz(const std::string& input) {
    ZR::Image image;
    std::string file;
    const auto loadAndSave = [&] {
        image.load(InputFile(input, ".pgm").path());
        file = saved(image);
    };
    if (accepts(loadAndSave)) {
        // Outside `accepts`, so an assertion over the library's own output escapes as a finding.
        image.load(InputFile(file, ".pgm").path());
        require(saved(image) == file, "a saved image loads back unchanged");
    }
}
