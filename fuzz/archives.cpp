// Image archives and both stored forms of a matrix.

#include <sstream>

#include "Fuzzing.h"
#include "ZR_ArchiveI.h"
#include "ZR_ArchiveO.h"
#include "ZR_Image.h"
#include "ZR_Matrix.h"

namespace {

void copyImage(const std::string& input) {
    std::istringstream in(input);
    ZR::ArchiveI reader(in);
    ZR::Image image;
    reader& image;

    std::ostringstream out;
    ZR::ArchiveO writer(out);
    writer& image;
}

void readPlainMatrix(const std::string& input) {
    std::istringstream in(input);
    ZR::Matrix matrix;
    if (matrix.load(in)) {
        matrix.transpose();
    }
}

void readTaggedMatrix(const std::string& input) {
    std::istringstream in(input);
    ZR::Matrix matrix;
    in >> matrix;
    matrix.transpose();
}

}  // namespace

void fuzz(const std::string& input) {
    for (const auto read : {copyImage, readPlainMatrix, readTaggedMatrix}) {
        accepts([&] { read(input); });
    }
}
