// Passes frames to the gesture engine and prints a line for each palm that it reports.

#include <korvex/hox.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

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

struct Options {
    std::vector<std::string> pictures;
    int width = 0;
    int height = 0;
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

bool readOption(const std::string& key, const std::string& value, Options& options) {
    char rest = 0;
    if (key == "--size") {
        return std::sscanf(value.c_str(), "%dx%d%c", &options.width, &options.height, &rest) == 2;
    }
    if (key == "--angle") {
        return std::sscanf(value.c_str(), "%d%c", &options.angle, &rest) == 1;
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

void startEngine(const GreyFrame& frame, const Options& options) {
    HOX_Init(frame.width, frame.height);
    HOX_SetParameters(options.parameters.c_str());
    HOX_SetCameraFlip(false);
    HOX_SetCameraAngle(options.angle);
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

/// White between two black lines, which shows on any background.
void drawRectangle(GreyFrame& frame, const Palm& palm) {
    for (int y = std::max(palm.top, 0); y < std::min(palm.bottom, frame.height); ++y) {
        for (int x = std::max(palm.left, 0); x < std::min(palm.right, frame.width); ++x) {
            const int inset =
                std::min({x - palm.left, palm.right - 1 - x, y - palm.top, palm.bottom - 1 - y});
            if (inset < 3) {
                frame.at(x, y) = inset == 1 ? 255 : 0;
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
    for (const std::string& path : options.pictures) {
        const GreyFrame picture = readPgm(path);
        startEngine(picture, options);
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
    startEngine(frame, options);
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
