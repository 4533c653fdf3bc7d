// Turns a photograph into the grey PGM frame that palm_host takes: JPEG, PNG or PGM, of any size,
// scaled to fit 320 x 240 (or 240 x 320 when it stands upright), the frames that the default
// distances suit. Says what it did.
//
// Usage: picture_to_grey PICTURE FRAME.pgm

#include <algorithm>
#include <cmath>
#include <iostream>

#include "PictureFile.h"

namespace {

constexpr double LONG_SIDE = 320;
constexpr double SHORT_SIDE = 240;

int side(int pixels, double scale) {
    return std::max(1, static_cast<int>(std::lround(pixels * scale)));
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) {
        std::cerr << "Usage: picture_to_grey PICTURE FRAME.pgm\n";
        return 2;
    }
    const GreyFrame picture = readPicture(argv[1]);
    const double scale = std::min(LONG_SIDE / std::max(picture.width, picture.height),
                                  SHORT_SIDE / std::min(picture.width, picture.height));
    const GreyFrame frame =
        scaled(picture, side(picture.width, scale), side(picture.height, scale));
    writePgm(frame, argv[2]);

    std::cout << argv[1] << ": " << picture.width << " x " << picture.height << " pixels";
    if (frame.width == picture.width && frame.height == picture.height) {
        std::cout << ", not scaled\n";
    } else {
        std::cout << ", scaled to " << frame.width << " x " << frame.height << "\n";
    }
} catch (const std::exception& error) {
    std::cerr << "picture_to_grey: " << error.what() << "\n";
    return 1;
}
