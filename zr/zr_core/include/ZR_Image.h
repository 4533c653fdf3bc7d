#pragma once

#include <iosfwd>
#include <string>

#include "ZR_BasePoint.h"
#include "ZR_BaseRect.h"
#include "ZR_BaseSize.h"
#include "ZR_ColorMode.h"
#include "ZR_SharedPtr.h"
#include "ZR_Types.h"

namespace ZR {

class ArchiveI;
class ArchiveO;
class Image;

namespace detail {
const char* inPlaceConflict(const Image& source, const Image& target, const Size& size,
                            ColorMode colorMode);
}

/// A rectangle of pixels, stored row by row. An image owns a compact buffer, is a view that shares
/// another image's buffer, or refers to foreign memory; in the last two cases its rows may lie
/// further apart than they are long. Copies are deep.
class Image {
public:
    Image() = default;
    Image(const Size& size, ColorMode colorMode);
    Image(const Image& other);

    /// Copies the pixels. A view or reference of the same size and mode is written through.
    Image& operator=(const Image& other);

    /// Same size, mode and pixels; floats are compared with `ZR::equal`.
    bool operator==(const Image& other) const;
    bool operator!=(const Image& other) const { return !(*this == other); }

    /// Gives the image a new, uninitialised buffer, unless it already has this size and mode and
    /// pixels: then it stays as it is, even a view or reference. Asserts, changing nothing, on a
    /// bad mode, a negative side or more than `INT_MAX` bytes.
    void create(const Size& size, ColorMode colorMode);
    /// The deep copy behind `operator=`.
    void create(const Image& other);
    /// Sets size and mode and drops the pixels; `create` then gives it some. Until then a copy is a
    /// header too, it equals another header of its size and mode, and its text shows no data.
    void createHeader(const Size& size, ColorMode colorMode);

    /// Refers to foreign memory, which must outlive this image and every view of it. Asserts,
    /// changing nothing, on null `data` for an image with pixels.
    void createRef(uchar* data, const Size& size, ColorMode colorMode);
    void createRef(uchar* data, const Size& size, ColorMode colorMode, unsigned int stripLength);
    /// Becomes a view that keeps the buffer of `image` alive. Asserts, changing nothing, unless
    /// `image` is created and has pixels (a header has none to view) and `rect` lies inside it and
    /// is not empty.
    void createRef(const Image& image, const Rect& rect);
    void createRef(const Image& image);

    /// Back to the image that is not created.
    void reset();

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {width_, height_}; }
    Rect rect() const { return Rect(size()); }
    ColorMode colorMode() const { return colorMode_; }
    /// True whatever the size, zero included.
    bool isCreated() const { return colorMode_ != COLOR_MODE_UNDEFINED; }
    /// True for a header that has an area: a size and a mode, and no pixels to read or write. One
    /// pointer test for an image with pixels.
    bool lacksPixels() const { return !data_ && rowBytes() > 0 && height_ > 0; }

    /// Bytes per pixel.
    int depth() const { return depth_; }
    /// Bytes from the start of one row to the start of the next.
    unsigned int stripLength() const { return stripLength_; }
    /// `stripLength` with a sign, for address arithmetic.
    ptrdiff_t pitch() const { return static_cast<ptrdiff_t>(stripLength_); }
    /// The bytes of a row that belong to the image.
    size_t rowBytes() const { return static_cast<size_t>(width_) * depth_; }

    /// The first byte of a pixel. Unchecked.
    uchar* data(int x = 0, int y = 0) { return data_ + offset(x, y); }
    const uchar* data(int x = 0, int y = 0) const { return data_ + offset(x, y); }

    /// A row as elements of `T`. The rows of a reference need not be aligned for `T`: see
    /// `loadPixel` and `storePixel`.
    template <typename T = uchar>
    T* row(int y) {
        return reinterpret_cast<T*>(data(0, y));
    }
    template <typename T = uchar>
    const T* row(int y) const {
        return reinterpret_cast<const T*>(data(0, y));
    }

    // Bilinear sampling. `x256` and `y256` count 1/256 pixel. The position is not checked: keep it
    // between the first and the last pixel of each axis. Each asserts on a header, which has no
    // pixels to sample.

    /// The value of a MONO image, times 65536. The mode is not checked: of any other image it reads
    /// the first byte of each pixel.
    int fractionalValueMono(int x256, int y256) const;
    /// The mean of the valid depths (1 to 4999) of a DEPTH image, times 65536; 0 when they carry
    /// less than half the weight. Asserts on any other mode.
    int fractionalValueDepth(int x256, int y256) const;
    /// One of the two above, by mode; asserts on any other mode.
    int fractionalValue256(int x256, int y256) const;

    /// That value in pixel units, truncated.
    int fractionalPixel256(int x256, int y256) const;
    int fractionalPixel(float x, float y) const;
    int fractionalPixel(const PointF& point) const;
    /// That value in pixel units, with its fraction.
    float fractionalPixelFloat(float x, float y) const;
    float fractionalPixelFloat(const PointF& point) const;

    /// Writes one whole pixel of a MONO, DEPTH, BGR, RGB or YUV image to `pixel`.
    void fractionalPixel256(int x256, int y256, uchar* pixel) const;
    void fractionalPixel(float x, float y, uchar* pixel) const;

    /// Writes a Netpbm file, making its directories: raw for ".pgm" and ".ppm", plain for ".ascii".
    /// Takes MONO, DEPTH, RMCT, BGR, RGB, YUV and RGBA, which is written as RGB without its alpha,
    /// and for dumps that do not load back INTEGRAL and FLOAT; an image without pixels is written
    /// as its header and loads back with its size. Asserts on anything else and on a side above
    /// 99999, which would not load, before it touches the disk, and when writing fails, as
    /// `writeFileWhole` reports it.
    void save(const std::string& path) const;
    /// The raw form: P6 for a colour mode, otherwise P5.
    void savePgm(std::ostream& stream) const;
    /// The plain form: P3 for a colour mode, otherwise P2.
    void saveAscii(std::ostream& stream) const;

    /// Reads a P2, P3, P5 or P6 file as MONO, DEPTH (maximum 65535) or RGB, one of no pixels too.
    /// Asserts on a file that is anything else, damaged or cut short, and leaves the image as it
    /// was.
    void loadPgm(const std::string& path);
    /// `loadPgm` for a path that `save` would take, then `toColorMode` unless `colorMode` is
    /// UNDEFINED. Resets the image first.
    void load(const std::string& path, ColorMode colorMode = COLOR_MODE_UNDEFINED);

    /// Writes C++ source for a function, named after the file, that rebuilds this image. Asserts
    /// when that name is no identifier or the file cannot be written.
    void saveImageToHeader(const std::string& fileName) const;

    /// Writes the elements as numbers, one row a line. For `uchar`, `ushort`, `uint` and `float`.
    template <typename T>
    void saveAsciiBase(std::ostream& stream) const;

private:
    friend const char* detail::inPlaceConflict(const Image&, const Image&, const Size&, ColorMode);

    ptrdiff_t offset(int x, int y) const { return y * pitch() + ptrdiff_t{x} * depth_; }

    int width_ = 0;
    int height_ = 0;
    ColorMode colorMode_ = COLOR_MODE_UNDEFINED;
    unsigned int stripLength_ = 0;
    int depth_ = 0;
    uchar* data_ = nullptr;
    SharedArray<uchar> memory_;
    /// The length of `memory_`, which a view shares whole.
    size_t memoryBytes_ = 0;
};

namespace detail {

/// The overload that `ZR_CHECK_PIXELS` and `ZR_CHECK_DISTINCT` find for an image.
inline bool lacksPixels(const Image& image) {
    return image.lacksPixels();
}

/// Whether they are one image, or a row of one shares a byte with a row of the other. Views of
/// one buffer whose columns or whose rows do not meet share none.
bool overlaps(const Image& a, const Image& b);

/// Why an operation that reads `source` cannot make `target` in `size` and `colorMode` and write
/// it, as a phrase between their names; null when it can. Making it anew gives the target a buffer
/// of its own, so then only a source that refers to the target's old buffer without keeping it
/// alive conflicts; a target that keeps its buffer must share no pixel byte with the source.
const char* inPlaceConflict(const Image& source, const Image& target, const Size& size,
                            ColorMode colorMode);
/// The same for a target that is written as it is.
const char* inPlaceConflict(const Image& source, const Image& target);

/// `source`, or when it shares a pixel byte with `target` a copy of it in `copy`: what an operation
/// that writes `target` as it reads reads to give what it gives into an image of its own.
const Image& apartFrom(const Image& source, const Image& target, Image& copy);

}  // namespace detail

/// Writes the size, the mode and every pixel.
std::ostream& operator<<(std::ostream& stream, const Image& image);
/// Always asserts: the text form is for reading by people.
std::istream& operator>>(std::istream& stream, const Image& image);

/// The archive record: width, height and mode as 32-bit words, then the rows without gaps.
void operator&(ArchiveO& archive, const Image& image);
/// Asserts on a bad header or a truncated record.
void operator&(ArchiveI& archive, Image& image);

}  // namespace ZR
