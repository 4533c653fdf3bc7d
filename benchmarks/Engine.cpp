// The built library, through its exported functions.

#include <korvex/hox.h>

#include <cstdio>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "Heap.h"
#include "LoadedLibrary.h"
#include "Measuring.h"

namespace {

constexpr int SEARCH_PERIOD = 3;
constexpr int REPORT_PERIOD = 6;

bool process(const cv::Mat& frame) {
    static const auto processFrame = EXPORTED(HOX_ProcessFrame);
    static const auto foundPalm = EXPORTED(HOX_GetGestureInt);
    processFrame(frame.data);
    return foundPalm();
}

bool reportsWithin(int frameCount, const cv::Mat& frame) {
    for (int i = 0; i < frameCount; ++i) {
        if (process(frame)) {
            return true;
        }
    }
    return false;
}

/// Enlarges `picture` to the width of the benchmark's first argument and readies the engine for it,
/// for hands from the distance of the second on, with the last palm forgotten.
cv::Mat startOn(const cv::Mat& picture, const benchmark::State& state) {
    const double zoom = static_cast<double>(state.range(0)) / 320;
    const std::string parameters = "--min-distance=" + std::to_string(state.range(1));
    cv::Mat frame;
    cv::resize(picture, frame, {}, zoom, zoom);
    EXPORTED(HOX_Init)(frame.cols, frame.rows);
    EXPORTED(HOX_SetParameters)(parameters.c_str());
    reportsWithin(REPORT_PERIOD, cv::Mat(frame.size(), CV_8U, cv::Scalar(128)));
    return frame;
}

/// Times each iteration by `measure`, which gives its seconds, and shows their mean in Y.
template <typename Measure>
void runInYardsticks(benchmark::State& state, Measure measure) {
    double total = 0;
    for (auto _ : state) {
        const double seconds = measure();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["Y"] = {total / yardstick(), benchmark::Counter::kAvgIterations};
}

void startUp(benchmark::State& state) {
    runInYardsticks(state, [] {
        const std::unique_ptr<FILE, int (*)(FILE*)> program(popen("'" START_UP_PATH "'", "r"),
                                                            pclose);
        double seconds = 0;
        if (!program || std::fscanf(program.get(), "%lf", &seconds) != 1) {
            throw std::runtime_error("cannot run " START_UP_PATH);
        }
        return seconds;
    });
}

/// Palms come and go for as long as the benchmark runs. Growth is counted from the end of the first
/// round through the pictures.
void memory(benchmark::State& state) {
    constexpr size_t FRAMES_PER_PICTURE = 10;
    std::vector<cv::Mat> pictures;
    for (const auto* kind : {&frames().withPalm, &frames().withoutPalm}) {
        std::copy_if(kind->begin(), kind->end(), std::back_inserter(pictures),
                     [](const cv::Mat& picture) { return picture.size() == cv::Size(320, 240); });
    }
    const size_t framesPerRound = FRAMES_PER_PICTURE * pictures.size();
    if (framesPerRound == 0) {
        return state.SkipWithError("no picture is 320 x 240");
    }

    const int64_t heapBeforeLoading = heapInUse();
    takeHeapPeak();
    EXPORTED(HOX_Init)(320, 240);
    int64_t afterFirstRound = 0;
    int64_t afterLastRound = 0;
    size_t number = 0;
    for (auto _ : state) {
        process(pictures[number % framesPerRound / FRAMES_PER_PICTURE]);
        if (++number % framesPerRound == 0) {
            afterLastRound = heapInUse();
            afterFirstRound = number == framesPerRound ? afterLastRound : afterFirstRound;
        }
    }
    state.counters["peak_bytes"] = static_cast<double>(takeHeapPeak() - heapBeforeLoading);
    state.counters["grown_bytes"] = static_cast<double>(afterLastRound - afterFirstRound);
}

/// One frame in three is searched whole: the slowest.
void fullSearch(benchmark::State& state) {
    size_t next = 0;
    runInYardsticks(state, [&] {
        const cv::Mat frame = startOn(frames().withoutPalm[next++], state);
        double slowest = 0;
        for (int i = 0; i < SEARCH_PERIOD; ++i) {
            slowest = std::max(slowest, secondsOf([&] { process(frame); }));
        }
        return slowest;
    });
}

/// The frames from one report to the next, of pictures whose palm is found.
void tracking(benchmark::State& state) {
    const std::vector<cv::Mat>& pictures = frames().withPalm;
    size_t next = 0;
    runInYardsticks(state, [&] {
        for (size_t tries = 0; tries < pictures.size(); ++tries) {
            const cv::Mat frame = startOn(pictures[next++ % pictures.size()], state);
            bool isFollowed = reportsWithin(REPORT_PERIOD, frame);
            const double seconds =
                secondsOf([&] { isFollowed = isFollowed && reportsWithin(REPORT_PERIOD, frame); });
            if (isFollowed) {
                return seconds / REPORT_PERIOD;
            }
        }
        throw std::runtime_error("no palm was followed");
    });
}

benchmark::internal::Benchmark* add(const char* name, void (*run)(benchmark::State&),
                                    size_t iterations) {
    return benchmark::RegisterBenchmark(name, run)
        ->Iterations(static_cast<int64_t>(iterations))
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

void registerEngineBenchmarks() {
    add("StartUp", startUp, 20)->UseManualTime();
    // Before the others: it must see the library being loaded.
    add("Memory", memory, 100'000);
    // The frame's width, and the nearest hand's distance: the default, and the README's for
    // webcams.
    const std::vector<std::vector<int64_t>> sizes = {{320, 640}, {30, 15}};
    add("FullSearch", fullSearch, frames().withoutPalm.size())
        ->UseManualTime()
        ->ArgsProduct(sizes)
        ->ArgNames({"width", "min_distance"});
    add("Tracking", tracking, frames().withPalm.size())
        ->UseManualTime()
        ->ArgsProduct(sizes)
        ->ArgNames({"width", "min_distance"});
}
