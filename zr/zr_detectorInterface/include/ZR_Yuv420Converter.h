#pragma once

#include "ZR_ImageData.h"

// An NV21 camera buffer travels as an image of one byte a pixel, of the frame's width and 3 / 2 of
// its height: the luma rows, then rows with one pair V, U for each block of 2 x 2 pixels. Its rows
// are read through their length, so a view of a larger buffer is the frame it shows.

namespace ZR {

/// The size of the frame in a buffer of `size`; half of it with `zoomTwice`.
Size getOutputSize(const Size& size, bool zoomTwice);

/// Writes one pixel and advances `out`. `u` and `v` are centred on 0; `y` is the byte as it is.
void computeBgr(int y, int u, int v, uchar*& out, bool swapRedBlue);

/// Converts a whole buffer. `zoomTwice` takes the top-left pixel of each block. `target` is
/// labelled BGR even when `swapRedBlue` fills it in RGB order. Asserts, leaving `target` alone, on
/// a buffer of another depth than one byte, of odd width or of a height that is no multiple of 3.
void yuv420toBgr(const Image& source, Image& target, bool zoomTwice, bool swapRedBlue);

/// The frame in a source's NV21 buffer: converted to BGR, or as MONO a view of the luma plane,
/// which cannot be halved. Any other choice, and a source that `yuv420toBgr` refuses, asserts
/// when the image is asked for. Until it computes again, the node shows the frame that it last
/// computed, also after the source was given another: a MONO view keeps that frame's buffer alive
/// when the source's image owns or shares it (an image that refers to foreign memory cannot be
/// kept, and must outlive the view).
class Yuv420Converter : public ImageData {
public:
    Yuv420Converter(const SharedPtr<ImageData>& source, ColorMode colorMode, bool zoomTwice,
                    bool swapRedBlue);

    std::string name() const override;
    std::string arguments() const override;
    void update() override;
    /// Always the whole frame.
    void compute(const Rect& rect) override;

private:
    void fitToSource();
    void referToLuma(const Image& buffer);

    SharedPtr<ImageData> source_;
    ColorMode colorMode_;
    bool zoomTwice_;
    bool swapRedBlue_;
    /// The buffer whose luma plane a MONO image refers to, held for as long as it does.
    Image heldBuffer_;
};

}  // namespace ZR
