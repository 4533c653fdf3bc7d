// Writes two seconds of raw 320x240 grey frames to standard output: an empty room, then a hand that
// waves.

#include <cmath>
#include <iostream>

#include "DrawnHand.h"

namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
constexpr int EMPTY_FRAMES = 9;
constexpr int FRAMES = 60;

HandPose wavingHand(int frameNumber) {
    const float swing = std::sin(static_cast<float>(frameNumber - EMPTY_FRAMES) / 8);
    return {WIDTH / 2 + 45 * swing, HEIGHT / 2 + 10 * swing * swing, 92, -28 * swing};
}

}  // namespace

int main() try {
    for (int number = 0; number < FRAMES; ++number) {
        GreyFrame frame = drawRoom(WIDTH, HEIGHT, number);
        if (number >= EMPTY_FRAMES) {
            drawHand(frame, wavingHand(number));
        }
        writeRawFrame(std::cout, frame);
    }
} catch (const std::exception& error) {
    std::cerr << "draw_clip: " << error.what() << "\n";
    return 1;
}
