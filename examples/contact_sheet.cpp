// Lays PGM frames side by side in one PNG file, each with its number: the digits of its file name,
// or its place in the list.
//
// Usage: contact_sheet SHEET.png FRAME.pgm...

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "PictureFile.h"

namespace {

constexpr int COLUMNS = 4;
constexpr int GAP = 6;
constexpr uint8_t BACKGROUND = 40;

/// Digits of three by five dots, one row a number, the leftmost dot in the highest of three bits.
constexpr uint8_t DIGITS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
// A digit is three dots wide in a step of four, which leaves a blank dot between digits. The label
// adds a blank row of dots above and below the five, 21 pixels in all.
constexpr int DOT = 3;
constexpr int DIGIT_WIDTH = 4 * DOT;
constexpr int LABEL_HEIGHT = 7 * DOT;

/// White digits on a black label in the corner at (left, top).
void drawNumber(GreyFrame& sheet, const std::string& digits, int left, int top) {
    const int right =
        std::min(sheet.width, left + DOT + DIGIT_WIDTH * static_cast<int>(digits.size()));
    for (int y = top; y < std::min(sheet.height, top + LABEL_HEIGHT); ++y) {
        // `right` can equal the sheet's width, one past the last column, so the end is an offset
        // from the row's start and not `at(right, y)`.
        std::fill(&sheet.at(left, y), &sheet.at(0, y) + right, 0);
    }
    for (size_t place = 0; place < digits.size(); ++place) {
        // The character is the index, so `digits` may hold only 0 to 9, as `numberOf` ensures.
        const uint8_t* rows = DIGITS[digits[place] - '0'];
        for (int y = 0; y < 5 * DOT; ++y) {
            for (int x = 0; x < 3 * DOT; ++x) {
                const int sheetX = left + DOT + DIGIT_WIDTH * static_cast<int>(place) + x;
                const int sheetY = top + DOT + y;
                // The top row of a 4 is 5, binary 101: x from 0 to 2 tests the highest bit and 6
                // to 8 the lowest, both white, while 3 to 5 tests the middle one and stays black.
                if ((rows[y / DOT] >> (2 - x / DOT) & 1) && sheetX < sheet.width &&
                    sheetY < sheet.height) {
                    sheet.at(sheetX, sheetY) = 255;
                }
            }
        }
    }
}

std::string numberOf(const std::filesystem::path& path, size_t place) {
    std::string digits;
    for (const char c : path.stem().string()) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    // Drops leading zeros but keeps the last digit: "007" gives "7" and "000" gives "0". Without
    // digits, `size() - 1` wraps to the largest value, and the erase leaves the empty string for
    // the fallback to the place.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits.empty() ? std::to_string(place + 1) : digits;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc < 3) {
        std::cerr << "Usage: contact_sheet SHEET.png FRAME.pgm...\n";
        return 2;
    }
    std::vector<GreyFrame> frames;
    int cellWidth = 0;
    int cellHeight = 0;
    for (int i = 2; i < argc; ++i) {
        frames.push_back(readPgm(argv[i]));
        cellWidth = std::max(cellWidth, frames.back().width);
        cellHeight = std::max(cellHeight, frames.back().height);
    }
    const int count = static_cast<int>(frames.size());
    const int columns = std::min(COLUMNS, count);
    // Rounds up: five frames in four columns take (5 + 3) / 4 = 2 rows. The argument check ensures
    // at least one frame, so `columns` is not zero.
    const int rows = (count + columns - 1) / columns;
    GreyFrame sheet(GAP + columns * (cellWidth + GAP), GAP + rows * (cellHeight + GAP), BACKGROUND);
    for (int i = 0; i < count; ++i) {
        const int left = GAP + i % columns * (cellWidth + GAP);
        const int top = GAP + i / columns * (cellHeight + GAP);
        const GreyFrame& frame = frames[static_cast<size_t>(i)];
        for (int y = 0; y < frame.height; ++y) {
            // A frame smaller than the cell sits at its top left and leaves background to the
            // right and below. The number has to follow, or these pixels would cover it.
            std::copy_n(&frame.pixels[static_cast<size_t>(y * frame.width)], frame.width,
                        &sheet.at(left, top + y));
        }
        drawNumber(sheet, numberOf(argv[i + 2], static_cast<size_t>(i)), left, top);
    }
    writePng(sheet, argv[1]);
} catch (const std::exception& error) {
    std::cerr << "contact_sheet: " << error.what() << "\n";
    return 1;
}
