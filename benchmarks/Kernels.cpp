// The kernels that run on every frame, each in turn with its counterpart in OpenCV.

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "Measuring.h"
#include "ZR_FloatFilter.h"
#include "ZR_Halving.h"
#include "ZR_IntegralImage.h"
#include "ZR_RotateAndZoom.h"

namespace {

/// The time shown is ours; "vs_OpenCV" is our time over theirs.
template <typename Ours, typename Theirs>
void compare(benchmark::State& state, Ours ours, Theirs theirs) {
    // Reading the clock takes about as long as the fastest kernel.
    constexpr int BATCH = 50;
    const auto secondsPerCall = [](auto kernel) {
        return secondsOf([&] {
                   for (int i = 0; i < BATCH; ++i) {
                       kernel();
                       // Makes the compiler assume that memory is read here, so that results
                       // nobody uses are still written on each pass.
                       benchmark::ClobberMemory();
                   }
               }) /
               BATCH;
    };
    double ourTotal = 0;
    double theirTotal = 0;
    for (auto _ : state) {
        // Ours and theirs take turns within an iteration, so a slow drift in the machine's speed
        // falls on both sides of the ratio.
        const double seconds = secondsPerCall(ours);
        state.SetIterationTime(seconds);
        ourTotal += seconds;
        theirTotal += secondsPerCall(theirs);
    }
    // A ratio of totals, not a mean of ratios: 80 us of ours against 160 us of theirs gives 0.5.
    state.counters["vs_OpenCV"] = ourTotal / theirTotal;
}

/// One picture, as both libraries see it.
struct Source {
    // Copies only the header, so the pixels are shared with `frames()`, which must be loaded by
    // now. Declared before `image`, whose set-up in the constructor reads it.
    cv::Mat mat = frames().withPalm.front();
    ZR::Image image;

    Source() { image.createRef(mat.data, ZR::Size(mat.cols, mat.rows), ZR::COLOR_MODE_MONO); }
};

/// The engine's working image at its default distances.
void rotateAndZoom(benchmark::State& state) {
    constexpr float ZOOM = 1.1519f;
    const auto degrees = static_cast<double>(state.range());
    const auto radians = static_cast<float>(degrees * M_PI / 180);
    const Source source;
    const ZR::PointF center = ZR::centerOf(source.image.size());
    const ZR::Size turned = ZR::getRotatedFrameSize(source.image.size(), radians);
    // Fractions are dropped: a turned size of 320 x 240 becomes 388 x 208.
    const cv::Size size(turned.width / ZOOM * 1.4f, turned.height / ZOOM);

    // This matrix shrinks by `ZOOM` and turns about `center`, which stays in place. The next two
    // lines move that point to the middle of the output: with a centre at x = 160 and a width of
    // 388, x grows by 34.
    cv::Mat matrix = cv::getRotationMatrix2D({center.x, center.y}, -degrees, 1 / ZOOM);
    matrix.at<double>(0, 2) += size.width / 2.0 - center.x;
    matrix.at<double>(1, 2) += size.height / 2.0 - center.y;
    ZR::Image ours(ZR::Size(size.width, size.height), ZR::COLOR_MODE_MONO);
    cv::Mat theirs;
    compare(
        state, [&] { ZR::rotateAndZoomImage(source.image, ours, -radians, ZOOM, center); },
        [&] {
            cv::warpAffine(source.mat, theirs, matrix, size, cv::INTER_LINEAR,
                           cv::BORDER_REPLICATE);
        });
}

void halving(benchmark::State& state) {
    const Source source;
    ZR::Image ours;
    // Allocated by the first call and reused by the later ones, as the size stays the same.
    cv::Mat theirs;
    compare(
        state, [&] { ZR::scaleHalfImage(source.image, ours); },
        [&] { cv::resize(source.mat, theirs, {}, 0.5, 0.5, cv::INTER_AREA); });
}

void integralImage(benchmark::State& state) {
    const Source source;
    ZR::Image ours;
    cv::Mat theirs;
    compare(
        state, [&] { ZR::computeIntegral(source.image, ours); },
        [&] { cv::integral(source.mat, theirs, CV_32S); });
}

void correlation3x3(benchmark::State& state) {
    const auto side = static_cast<int>(state.range());
    cv::Mat plane(side, side, CV_32F);
    cv::Mat kernel(3, 3, CV_32F);
    cv::randu(plane, -1, 1);
    cv::randu(kernel, -1, 1);
    cv::Mat ours(side - 2, side - 2, CV_32F);
    cv::Mat theirs;
    // `filter2D` reads the neighbours of a submatrix from its parent, so no border is made up
    // here. For a side of 32, both sides compute 30 x 30 results from the same 32 x 32 values.
    const cv::Mat inside = plane(cv::Rect(1, 1, side - 2, side - 2));
    compare(
        state,
        [&] {
            ZR::applyFilter(plane.ptr<float>(), ours.ptr<float>(), side, side, kernel.ptr<float>(),
                            3, 3, 0.5f, 1);
        },
        [&] {
            cv::filter2D(inside, theirs, CV_32F, kernel, {-1, -1}, 0.5);
        });
}

benchmark::internal::Benchmark* add(const char* name, void (*run)(benchmark::State&)) {
    // Manual time makes the benchmark report what `compare` passes to `SetIterationTime`, which
    // leaves out OpenCV's share. With 40 iterations of 50 calls, each kernel runs 2000 times per
    // argument.
    return benchmark::RegisterBenchmark(name, run)->Iterations(40)->UseManualTime()->Unit(
        benchmark::kMicrosecond);
}

}  // namespace

void registerKernelBenchmarks() {
    add("RotateAndZoom", rotateAndZoom)->Arg(0)->Arg(30)->Arg(270);
    add("Halving", halving);
    add("IntegralImage", integralImage);
    add("Correlation3x3", correlation3x3)->Arg(32)->Arg(256);
}
