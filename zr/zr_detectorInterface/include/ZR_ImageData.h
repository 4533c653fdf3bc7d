#pragma once

#include "ZR_BaseData.h"
#include "ZR_Image.h"

namespace ZR {

/// A node that holds one image. A source is given it with `set`; a derived node overrides `compute`
/// and is asked only for what it has not computed yet.
class ImageData : public BaseData {
public:
    ImageData() = default;
    ImageData(const Size& size, ColorMode colorMode);

    /// Views `image`, whose pixels must stay alive while the node is used.
    void set(const Image& image);

    /// The whole image, valid at least inside `rect`.
    Image& get(const Rect& rect);
    Image& get();
    /// Cuts out exactly `rect`, repeating the edge pixels beyond the image. A rectangle that misses
    /// the image gives zeros and a warning.
    void get(const Rect& rect, Image& target);
    /// The image as it is, computed or not.
    Image& getRaw() { return image_; }

    /// Without the extra row and column of an integral image.
    Size size() const;
    Rect rect() const { return Rect(size()); }
    ColorMode colorMode() const { return image_.colorMode(); }
    unsigned int stripLength() const { return image_.stripLength(); }

    void print(std::ostream& out) const override;
    std::string name() const override;
    void reset() override;
    void update() override;

    /// Makes the image valid inside `rect`. Asserts unless overridden.
    virtual void compute(const Rect& rect);

    /// The place for checks before every `get`; there are none.
    void checkImage() {}

protected:
    Image image_;

private:
    /// The rectangle that was computed last.
    Rect lastRect_;
    Size updatedSize_;
    ColorMode updatedColorMode_ = COLOR_MODE_UNDEFINED;
};

}  // namespace ZR
