// Image operations between views of one buffer: side by side, stacked, overlapping, a foreign
// reference into the target, one image as both, and a header (a size without pixels) as either, as
// both, or as the kernel or the scratch image of a filter.
// Every call that the library takes must give what the same call gives into images of their own,
// and a call between images that share no pixel byte must be taken whenever that one is.

#include <algorithm>
#include <functional>
#include <set>

#include "Fuzzing.h"
#include "ZR_ArithmeticOperations.h"
#include "ZR_ColorSpaceConversion.h"
#include "ZR_Contrast.h"
#include "ZR_Draw.h"
#include "ZR_Filter.h"
#include "ZR_GaussianFilter.h"
#include "ZR_Halving.h"
#include "ZR_ImageTransform.h"
#include "ZR_IntegralImage.h"
#include "ZR_MedianFilter.h"
#include "ZR_Random.h"
#include "ZR_ResizeImage.h"
#include "ZR_RmctTransform.h"
#include "ZR_RotateAndZoom.h"
#include "ZR_SkipSampling.h"
#include "ZR_Vectorize.h"
#include "ZR_ZoomAndSmooth.h"

namespace {

using ZR::Image;
using Operation = std::function<void(const Image& source, Image& target)>;

constexpr int MAX_SIDE = 24;

/// A MONO image of the source's size and its own pixels, for the other input of a mask blend.
Image patterned(const Image& source, ZR::uchar seed) {
    Image image(source.size(), ZR::COLOR_MODE_MONO);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.row(y)[x] = static_cast<ZR::uchar>(seed + 37 * x + 101 * y);
        }
    }
    return image;
}

/// A float image of `size` with every pixel `value`, or a header of that size.
Image floats(const ZR::Size& size, float value, bool header) {
    Image image;
    if (header) {
        image.createHeader(size, ZR::COLOR_MODE_FLOAT);
        return image;
    }
    image.create(size, ZR::COLOR_MODE_FLOAT);
    ZR::fill(image, value);
    return image;
}

/// Each takes its parameters from the input before it runs. `packedSource` tells one that refuses
/// a source whose rows have gaps.
Operation chooseOperation(Choices& choices, bool& packedSource) {
    const float zoom = static_cast<float>(choices.byte() % 16 + 1) / 4.0f;
    const float angle = static_cast<float>(choices.integer()) / 8.0f;
    const unsigned whole = choices.byte() % 4 + 1;
    const ZR::uchar seed = choices.byte();
    const auto coordinate = [&choices] { return choices.byte() % (MAX_SIDE + 8) - 4; };
    const ZR::Rect rect{coordinate(), coordinate(), coordinate(), coordinate()};  // In order.
    const ZR::Point point{coordinate(), coordinate()};
    const bool headerKernel = choices.byte() % 4 == 0;
    const bool headerScratch = choices.byte() % 4 == 0;
    const int step = choices.byte() % 2 + 1;
    const int kernelSide = choices.byte() % 2 == 0 ? 3 : 5;
    // The noise is drawn again for the images of their own: from the same seed.
    const auto seeded = [seed](auto draw) {
        return [seed, draw](const Image& s, Image& t) {
            ZR::setRandomSeed(seed);
            draw(s, t);
        };
    };
    const std::function<Operation()> operations[] = {
        [] { return [](const Image& s, Image& t) { ZR::zoomImageTwice(s, t); }; },
        [] { return [](const Image& s, Image& t) { ZR::transpose(s, t); }; },
        [] { return [](const Image& s, Image& t) { ZR::flipTopBottom(s, t); }; },
        [=] { return [=](const Image& s, Image& t) { ZR::resizeImageBilinear(s, t, zoom); }; },
        [=] { return [=](const Image& s, Image& t) { ZR::resizeImageNn(s, t, zoom); }; },
        [=] { return [=](const Image& s, Image& t) { ZR::zoomImage(s, t, whole); }; },
        [] { return [](const Image& s, Image& t) { ZR::bgrToMono(s, t); }; },
        [] { return [](const Image& s, Image& t) { ZR::computeIntegral(s, t); }; },
        [] { return [](const Image& s, Image& t) { ZR::computeRmct(s, t); }; },
        [] { return [](const Image& s, Image& t) { ZR::resizeBilinearGray(s, t); }; },
        [] { return [](const Image& s, Image& t) { t = s; }; },
        [] { return [](const Image& s, Image& t) { ZR::copyImage(s, t); }; },
        [=] {
            return [=](const Image& s, Image& t) {
                const int grown = static_cast<int>(whole);
                ZR::copyImageBorder(s, t, ZR::Rect(0, 0, s.width(), s.height()).resize(grown, 1));
            };
        },
        [] { return [](const Image& s, Image& t) { ZR::equalizeHistogram(s, t); }; },
        [] { return [](const Image& s, Image& t) { ZR::computeSobelGradient(s, t); }; },
        [=] {
            return [=](const Image& s, Image& t) {
                ZR::rotateAndZoomImage(s, t, angle, zoom * 2, ZR::PointF(s.width() / 2.0f, 0),
                                       ZR::PointF(0, t.height() / 2.0f));
            };
        },
        [=] {
            return [=](const Image& s, Image& t) {
                if (s.depth() == 2) {
                    ZR::zoom_skip<unsigned short>(s, t, zoom);
                } else {
                    ZR::zoom_skip<unsigned char>(s, t, zoom);
                }
            };
        },
        [=] {
            return [=](const Image& s, Image& t) {
                ZR::interpolateImages(s, patterned(s, seed), t, rect);
            };
        },
        [=] {
            return [=](const Image& s, Image& t) {
                ZR::interpolateImages(patterned(s, seed), s, t, rect);
            };
        },
        [=] { return [=](const Image& s, Image& t) { ZR::drawRgbaImage(t, s, rect, point); }; },
        [=] { return [=](const Image& s, Image& t) { ZR::drawRgbaImage(t, s, rect); }; },
        [] { return [](const Image& s, Image& t) { ZR::drawRgbaImage(t, s); }; },
        [=] { return [=](const Image& s, Image& t) { ZR::multiplyValueColor(s, t, zoom, rect); }; },
        [=] { return [=](const Image& s, Image& t) { ZR::multiplyValueS(s, t, zoom, rect); }; },
        [=] {
            return seeded([=](const Image& s, Image& t) { ZR::addWhiteNoise(s, t, zoom, rect); });
        },
        [=] {
            return seeded([=](const Image& s, Image& t) {
                ZR::addGaussianNoise(s, t, zoom, kernelSide, zoom);
            });
        },
        [=] {
            return [=](const Image& s, Image& t) {
                const Image kernel = floats({kernelSide, 1}, 0.25f, headerKernel);
                ZR::applyFilter1dHorizontal<ZR::uchar>(s, t, kernel);
            };
        },
        [=] {
            return [=](const Image& s, Image& t) {
                ZR::GaussianFilter(kernelSide, zoom).apply(s, t, rect);
            };
        },
    };
    // The filter-and-add sums into a destination of its own, which then goes to the target.
    const auto filterAdd = [=](const Image& s, Image& t) {
        const Image kernel = floats({kernelSide, kernelSide}, 0.125f, headerKernel);
        const ZR::Size out((s.width() - kernelSide) / step + 1,
                           (s.height() - kernelSide) / step + 1);
        Image sum = floats(out, 1, false);
        Image scratch = floats(out, 0, headerScratch);
        ZR::applyFilterAdd(s, sum, kernel, scratch, 0.5f, step);
        t = sum;
    };
    const Operation packedSourceOperations[] = {
        [](const Image& s, Image& t) { ZR::medianOfMedian3x3(s, t); },
        filterAdd,
    };
    const size_t chosen =
        choices.byte() % (std::size(operations) + std::size(packedSourceOperations));
    packedSource = chosen >= std::size(operations);
    return packedSource ? packedSourceOperations[chosen - std::size(operations)]
                        : operations[chosen]();
}

ZR::Rect chooseRect(Choices& choices, const ZR::Size& within) {
    const int left = choices.byte() % within.width;
    const int top = choices.byte() % within.height;
    const int right = left + 1 + choices.byte() % (within.width - left);
    const int bottom = top + 1 + choices.byte() % (within.height - top);
    return {left, top, right, bottom};
}

std::set<const ZR::uchar*> bytesOf(const Image& image) {
    std::set<const ZR::uchar*> bytes;
    for (int y = 0; y < image.height() && image.data(); ++y) {
        for (size_t x = 0; x < image.rowBytes(); ++x) {
            bytes.insert(image.row(y) + x);
        }
    }
    return bytes;
}

bool shareBytes(const Image& a, const Image& b) {
    const auto bytes = bytesOf(a);
    for (const ZR::uchar* byte : bytesOf(b)) {
        if (bytes.count(byte)) {
            return true;
        }
    }
    return false;
}

/// Equal bytes, not equal values: a float image may hold NaN.
bool sameBytes(const Image& a, const Image& b) {
    if (a.size() != b.size() || a.colorMode() != b.colorMode() ||
        a.lacksPixels() != b.lacksPixels()) {
        return false;
    }
    for (int y = 0; y < a.height() && !a.lacksPixels(); ++y) {
        if (!std::equal(a.row(y), a.row(y) + a.rowBytes(), b.row(y))) {
            return false;
        }
    }
    return true;
}

/// The source and the target of one call. Made in place: copies of images are deep.
struct Views {
    Image parent;
    Image source;
    Image target;
    bool foreign = false;  // May be refused, besides for shared pixel bytes.
    bool same = false;     // The source is the target too.
};

void makeViews(Choices& choices, Views& views) {
    const ZR::ColorMode modes[] = {ZR::COLOR_MODE_MONO, ZR::COLOR_MODE_BGR, ZR::COLOR_MODE_DEPTH,
                                   ZR::COLOR_MODE_RGBA, ZR::COLOR_MODE_FLOAT};
    const ZR::ColorMode mode = modes[choices.byte() % std::size(modes)];
    // Braces, so that every compiler takes the width first.
    const ZR::Size size{choices.byte() % MAX_SIDE + 1, choices.byte() % MAX_SIDE + 1};
    views.parent.create(size, mode);
    for (int y = 0; y < size.height; ++y) {
        for (size_t x = 0; x < views.parent.rowBytes(); ++x) {
            views.parent.row(y)[x] = choices.byte();
        }
    }
    switch (choices.byte() % 8) {
        case 0:  // Two views, anywhere.
            views.source.createRef(views.parent, chooseRect(choices, size));
            views.target.createRef(views.parent, chooseRect(choices, size));
            return;
        case 1:  // A foreign reference into the target, whose buffer making it anew frees.
            views.target = views.parent;
            views.parent.reset();
            {
                const ZR::Rect rect = chooseRect(choices, size);
                views.source.createRef(views.target.data(rect.left, rect.top), rect.size(), mode,
                                       views.target.stripLength());
            }
            views.foreign = true;
            return;
        case 4:  // The same with rows of another length, as far as the target's buffer goes.
            views.target = views.parent;
            views.parent.reset();
            {
                const ZR::Rect rect = chooseRect(choices, size);
                const size_t rowBytes = rect.width() * views.target.depth();
                const size_t pitch = rowBytes + choices.byte() % 8;
                const size_t offset =
                    rect.top * views.target.stripLength() + rect.left * views.target.depth();
                const size_t available = views.target.stripLength() * size.height - offset;
                const int rows = std::min<int>(rect.height(), (available - rowBytes) / pitch + 1);
                views.source.createRef(views.target.data(rect.left, rect.top),
                                       ZR::Size(rect.width(), rows), mode,
                                       static_cast<unsigned>(pitch));
            }
            views.foreign = true;
            return;
        case 2:  // The owner and a view of it.
            views.source = views.parent;
            views.parent.reset();
            views.target.createRef(views.source, chooseRect(choices, size));
            return;
        case 5:  // A header, a size without pixels, as the source: to be refused if it is read.
            views.target = views.parent;
            views.parent.reset();
            views.source.createHeader(chooseRect(choices, size).size(), mode);
            return;
        case 6:  // A header as the target: made anew, or refused if it is written as it is.
            views.source = views.parent;
            views.parent.reset();
            views.target.createHeader(chooseRect(choices, size).size(), mode);
            return;
        case 7:  // One image as both, a header or one with pixels.
            if (choices.byte() % 2 == 0) {
                views.source.createHeader(chooseRect(choices, size).size(), mode);
            } else {
                views.source = views.parent;
            }
            views.parent.reset();
            views.same = true;
            return;
        default:  // A view and its owner.
            views.target = views.parent;
            views.parent.reset();
            views.source.createRef(views.target, chooseRect(choices, size));
            return;
    }
}

}  // namespace

void fuzz(const std::string& input) {
    Choices choices(input);
    bool packedSource = false;
    const Operation operation = chooseOperation(choices, packedSource);
    Views views;
    makeViews(choices, views);
    Image& target = views.same ? views.source : views.target;
    const bool shared =
        views.same ? !bytesOf(views.source).empty() : shareBytes(views.source, views.target);
    const Image source = views.source;
    Image expected = target;
    const bool expectedTaken = accepts([&] { operation(source, expected); });
    if (!accepts([&] { operation(views.source, target); })) {
        const bool hasGaps = views.source.rowBytes() != views.source.stripLength();
        require(shared || views.foreign || !expectedTaken || (packedSource && hasGaps),
                "a call between images that share no pixel byte is taken");
        return;
    }
    require(expectedTaken, "a call taken between views is taken into images of their own");
    require(sameBytes(target, expected), "a view gets what an image of its own gets");
    // A source that shares pixels with the target changes with it, where an operation may work in
    // place; a foreign reference may point into a buffer that making the target has freed since.
    if (!shared && !views.foreign) {
        require(sameBytes(views.source, source), "the source is left as it was");
    }
}
