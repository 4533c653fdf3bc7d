/*
 * Holds the pictures that the benchmarks share, and a unit of time measured on them. `loadFrames`
 * fills one global set, from a folder or by drawing, and `frames` gives access to it. `yardstick`
 * times a face cascade on its first call and keeps the result, so the pictures must be loaded
 * before it.
 */
#include "Measuring.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/objdetect.hpp>
#include <stdexcept>

#include "DrawnHand.h"

namespace {

Frames loadedFrames;

void appendPictures(const std::string& folder, std::vector<cv::Mat>& pictures) {
    std::vector<std::string> paths;
    cv::glob(folder, paths);
    for (const std::string& path : paths) {
        pictures.push_back(cv::imread(path, cv::IMREAD_GRAYSCALE));
        if (pictures.back().empty()) {
            throw std::runtime_error("cannot read " + path);
        }
    }
    if (paths.empty()) {
        throw std::runtime_error("no pictures in " + folder);
    }
}

cv::Mat toMat(const GreyFrame& frame) {
    // Copies the pixels, because `drawFrames` goes on to draw a hand on the same frame; the single
    // column is then cut into rows.
    return cv::Mat(frame.pixels, true).reshape(1, frame.height);
}

void drawFrames() {
    constexpr int COUNT = 30;
    for (int i = 0; i < COUNT; ++i) {
        GreyFrame frame = drawRoom(320, 240, i);
        loadedFrames.withoutPalm.push_back(toMat(frame));
        // Over the 30 frames the first value runs from 100 to 216, the third from 50 to 108 and
        // the fourth from -30 to 28.
        drawHand(frame, {100.0f + 4 * i, 120, 50.0f + 2 * i, 2.0f * i - COUNT, i % 2 == 1});
        loadedFrames.withPalm.push_back(toMat(frame));
    }
}

double timeFaceCascade() {
    cv::CascadeClassifier cascade(FACE_CASCADE_PATH);
    std::vector<cv::Rect> faces;
    const double seconds = secondsOf([&] {
        for (const cv::Mat& frame : frames().withoutPalm) {
            cascade.detectMultiScale(frame, faces, 1.2, 3, 0, {28, 28}, {130, 130});
        }
    });
    return seconds / static_cast<double>(frames().withoutPalm.size());
}

}  // namespace

void loadFrames(const std::string& folder) {
    if (folder.empty()) {
        return drawFrames();
    }
    appendPictures(folder + "/palm", loadedFrames.withPalm);
    appendPictures(folder + "/gesture", loadedFrames.withoutPalm);
    appendPictures(folder + "/empty", loadedFrames.withoutPalm);
}

const Frames& frames() {
    return loadedFrames;
}

double yardstick() {
    static const double seconds = timeFaceCascade();
    return seconds;
}
