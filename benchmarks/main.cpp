// Times the engine and its per-frame kernels against OpenCV, on one thread.
//
// Usage: korvex_benchmarks [FOLDER] [Google Benchmark's options]

#include <iostream>

#include "Measuring.h"

int main(int argc, char** argv) try {
    benchmark::Initialize(&argc, argv);
    cv::setNumThreads(0);
    loadFrames(argc > 1 ? argv[1] : "");
    benchmark::AddCustomContext("frames", argc > 1 ? argv[1] : "drawn");
    benchmark::AddCustomContext("Y", std::to_string(1000 * yardstick()) + " ms");

    registerEngineBenchmarks();
    registerKernelBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
} catch (const std::exception& error) {
    std::cerr << "korvex_benchmarks: " << error.what() << "\n";
    return 1;
}
