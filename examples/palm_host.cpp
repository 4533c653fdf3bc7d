// Passes frames to the gesture engine and prints a line for each palm that it reports.

#include <korvex/hox.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "GreyFrame.h"

namespace {

constexpr const char* USAGE = R"(Usage: palm_host [options] PICTURE.pgm...
       palm_host [options] --size=WIDTHxHEIGHT < raw-grey-frames

  --angle=DEGREES    where "up" is in the frames: 90 to the left, 270 to the right
  --parameters=TEXT  for HOX_SetParameters, such as "--min-distance=20 --max-distance=150"
  --draw=FOLDER      write each frame there as a PGM file, with the rectangle drawn
)";

/// The engine needs several looks at a picture, and first has to lose the palm of the one before.
constexpr int FRAMES_PER_PICTURE = 12;
/// A palm that stays in view is reported on every sixth frame.
constexpr int FRAMES_PER_REPORT = 6;
constexpr float RADIANS_PER_DEGREE = 3.14159265f / 180;
/// Of the drawn rectangle, in pixels.
constexpr float LINE_WIDTH = 3;
/// What the engine logs when the frame is too small for the hand sizes of its distances. It then
/// searches every size, and this host says so once for each frame size instead.
constexpr const char* NO_HAND_SIZE = "no layer for hand sizes";

struct Options {
    std::vector<std::string> pictures;
    /// As typed, checked when the frame is made.
    int64_t width = 0;
    int64_t height = 0;
    int angle = 0;
    std::string parameters;
    std::filesystem::path drawFolder;
};

struct Palm {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int angle = 0;
};

/// A whole number in 64 bits that is all of `text`, after blanks and a sign, as `scanf` reads it.
bool readNumber(const std::string& text, int64_t& number) {
    const char* start = text.data();
    const char* end = start + text.size();
    start = std::find_if_not(start, end, [](unsigned char c) { return std::isspace(c); });
    if (end - start > 1 && *start == '+' && std::isdigit(static_cast<unsigned char>(start[1]))) {
        ++start;
    }
    const auto [stop, error] = std::from_chars(start, end, number);
    return error == std::errc() && stop == end;
}

bool readSize(const std::string& value, Options& options) {
    const size_t times = value.find('x');
    return times != std::string::npos && readNumber(value.substr(0, times), options.width) &&
           readNumber(value.substr(times + 1), options.height);
}

bool readOption(const std::string& key, const std::string& value, Options& options) {
    if (key == "--size") {
        return readSize(value, options);
    }
    if (key == "--angle") {
        int64_t angle = 0;
        const bool fits = readNumber(value, angle) && angle >= std::numeric_limits<int>::min() &&
                          angle <= std::numeric_limits<int>::max();
        options.angle = fits ? static_cast<int>(angle) : 0;
        return fits;
    }
    if (key == "--parameters") {
        options.parameters = value;
        return true;
    }
    if (key == "--draw") {
        options.drawFolder = value;
        return !value.empty();
    }
    return false;
}

std::optional<Options> readOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (const std::string& argument : arguments) {
        const size_t equals = argument.find('=');
        if (argument[0] != '-') {
            options.pictures.push_back(argument);
        } else if (equals == std::string::npos ||
                   !readOption(argument.substr(0, equals), argument.substr(equals + 1), options)) {
            return std::nullopt;
        }
    }
    const bool hasOneSource = options.pictures.empty() == (options.width != 0);
    return hasOneSource ? std::optional(options) : std::nullopt;
}

/// Catches what the engine logs, which on this system goes to standard error, until `take`. What
/// is not taken, because a call threw, goes on to standard error.
class CaughtLog {
public:
    CaughtLog() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        if (file_ && saved_ >= 0) {
            dup2(fileno(file_), STDERR_FILENO);
        }
    }
    CaughtLog(const CaughtLog&) = delete;
    CaughtLog& operator=(const CaughtLog&) = delete;
    ~CaughtLog() { std::cerr << take(); }

    std::string take() {
        std::string text;
        if (!file_) {
            return text;
        }
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            text += static_cast<char>(c);
        }
        std::fclose(file_);
        file_ = nullptr;
        return text;
    }

private:
    std::FILE* file_;
    int saved_;
};

/// The frame sizes that were too small for the hand sizes, each said once.
using ToldSizes = std::set<std::pair<int, int>>;

void startEngine(const GreyFrame& frame, const Options& options, ToldSizes& toldSizes) {
    CaughtLog log;
    HOX_Init(frame.width, frame.height);
    HOX_SetParameters(options.parameters.c_str());
    HOX_SetCameraFlip(false);
    HOX_SetCameraAngle(options.angle);
    const std::string text = log.take();
    if (text.find(NO_HAND_SIZE) == std::string::npos) {
        std::cerr << text;
    } else if (toldSizes.insert({frame.width, frame.height}).second) {
        std::cerr << "palm_host: a frame of " << frame.width << "x" << frame.height
                  << " is too small for the hand sizes; every size is searched instead\n";
    }
}

std::optional<Palm> findPalm(const GreyFrame& frame) {
    HOX_ProcessFrame(frame.pixels.data());
    if (!HOX_GetGestureInt()) {
        return std::nullopt;
    }
    Palm palm;
    HOX_GetResultRect(&palm.left, &palm.top, &palm.right, &palm.bottom);
    HOX_GetResultAngle(&palm.angle);
    return palm;
}

std::ostream& operator<<(std::ostream& out, const Palm& palm) {
    return out << "palm left=" << palm.left << " top=" << palm.top << " right=" << palm.right
               << " bottom=" << palm.bottom << " angle=" << palm.angle;
}

/// The rectangle turned by the palm's angle about its centre: white between two black lines, which
/// shows on any background, with a tick inside the edge that the fingers point to.
void drawRectangle(GreyFrame& frame, const Palm& palm) {
    const float centreX = static_cast<float>(palm.left + palm.right) / 2;
    const float centreY = static_cast<float>(palm.top + palm.bottom) / 2;
    const float halfWidth = static_cast<float>(palm.right - palm.left) / 2;
    const float halfHeight = static_cast<float>(palm.bottom - palm.top) / 2;
    const float radians = static_cast<float>(palm.angle) * RADIANS_PER_DEGREE;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float reach = std::hypot(halfWidth, halfHeight) + 1;
    const int top = std::max(0, static_cast<int>(centreY - reach));
    const int bottom = std::min(frame.height, static_cast<int>(centreY + reach) + 1);
    const int left = std::max(0, static_cast<int>(centreX - reach));
    const int right = std::min(frame.width, static_cast<int>(centreX + reach) + 1);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // The pixel's centre in the rectangle's own axes, which turn counter-clockwise.
            const float dx = static_cast<float>(x) + 0.5f - centreX;
            const float dy = static_cast<float>(y) + 0.5f - centreY;
            const float across = dx * cosine - dy * sine;
            const float down = dx * sine + dy * cosine;
            const float inset = std::min(halfWidth - std::abs(across), halfHeight - std::abs(down));
            const bool isTick = std::abs(across) < 1 && down < 0 && inset < halfHeight / 4;
            if (inset >= 0 && (inset < LINE_WIDTH || isTick)) {
                frame.at(x, y) = (inset >= 1 && inset < 2) || isTick ? 255 : 0;
            }
        }
    }
}

void saveIfAsked(GreyFrame frame, const std::optional<Palm>& palm, size_t number,
                 const Options& options) {
    if (options.drawFolder.empty()) {
        return;
    }
    if (palm) {
        drawRectangle(frame, *palm);
    }
    char name[32];
    std::snprintf(name, sizeof(name), "%06zu.pgm", number);
    std::filesystem::create_directories(options.drawFolder);
    writePgm(frame, options.drawFolder / name);
}

void watchPictures(const Options& options) {
    size_t number = 0;
    ToldSizes toldSizes;
    for (const std::string& path : options.pictures) {
        const GreyFrame picture = readPgm(path);
        startEngine(picture, options, toldSizes);
        std::optional<Palm> palm;
        for (int look = 0; look < FRAMES_PER_PICTURE && !palm; ++look) {
            palm = findPalm(picture);
        }
        if (palm) {
            std::cout << path << ": " << *palm << std::endl;
        } else {
            std::cout << path << ": no palm" << std::endl;
        }
        saveIfAsked(picture, palm, ++number, options);
    }
}

void watchStream(const Options& options) {
    GreyFrame frame(options.width, options.height);
    ToldSizes toldSizes;
    startEngine(frame, options, toldSizes);
    std::optional<Palm> shown;
    size_t lastReport = 0;
    for (size_t number = 1; readRawFrame(std::cin, frame); ++number) {
        if (const std::optional<Palm> palm = findPalm(frame)) {
            std::cout << "frame " << number << ": " << *palm << std::endl;
            shown = palm;
            lastReport = number;
        } else if (number - lastReport >= FRAMES_PER_REPORT) {
            shown.reset();
        }
        saveIfAsked(frame, shown, number, options);
    }
}

}  // namespace

int main(int argc, char** argv) try {
    const std::optional<Options> options = readOptions({argv + 1, argv + argc});
    if (!options) {
        std::cerr << USAGE;
        return 2;
    }
    if (options->pictures.empty()) {
        watchStream(*options);
    } else {
        watchPictures(*options);
    }
    HOX_Release();
} catch (const char*) {
    std::cerr << "palm_host: the engine refused a call, for the reason logged above\n";
    return 1;
} catch (const std::exception& error) {
    std::cerr << "palm_host: " << error.what() << "\n";
    return 1;
}
