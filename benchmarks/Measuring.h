#pragma once

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "Stopwatch.h"

/// Grey pictures of about 320 x 240.
struct Frames {
    std::vector<cv::Mat> withPalm;
    std::vector<cv::Mat> withoutPalm;
};

/// Reads the subfolders palm, gesture and empty; draws frames when `folder` is empty.
void loadFrames(const std::string& folder);
const Frames& frames();

/// The unit Y: the mean seconds that OpenCV's face cascade takes for a frame without a palm.
double yardstick();

// The benchmarks run in the order in which they are registered.
void registerEngineBenchmarks();
void registerKernelBenchmarks();
