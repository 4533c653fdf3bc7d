#pragma once

#include "MultiFrameVerification.h"

/// The single-frame chain: the built-in cascade proposes a palm and two networks verify it.
ZR::SharedPtr<BaseDetector> palmTrackingDetector();

/// The palm detector. It turns each frame upright and shrinks it to a working image, runs the chain
/// on that under a multi-frame verifier, and maps the palm back into the frame.
///
/// All instances share the built-in models, so between them they serve one thread at a time.
class KetrelDetector : public BaseDetector {
public:
    /// The smallest hand's size in the working image, in pixels.
    static constexpr float BASE_HAND_SIZE = 15;

    KetrelDetector();
    ~KetrelDetector() override;
    KetrelDetector(const KetrelDetector&) = delete;
    KetrelDetector& operator=(const KetrelDetector&) = delete;

    /// Searches the whole of `data.mono`, whatever the rectangle of `region`. `result` becomes the
    /// palm in that image's coordinates, or is reset.
    void detect(DetectorData& data, const ZR::DetectRegion& region,
                DetectorResult& result) override;
    /// Clears the angle and nothing else: a palm that is being followed stays so.
    void reset() override { angle_ = 0; }
    /// Forgets the palm that is being followed, as misses would; the count of frames to the next
    /// search of the whole image goes on, and the hand sizes and the angle stay.
    void forgetPalm();
    std::string name() override { return "KetrelDetector"; }

    /// The camera's roll in radians, for the coming frames.
    void setAngle(float angle) { angle_ = angle; }

    /// In frame pixels. A minimum below `BASE_HAND_SIZE` is raised to it with a warning. Asserts
    /// unless the sizes are finite, positive and far enough apart for one pyramid layer; a refused
    /// call changes nothing.
    void setHandSizes(float minHandSize, float maxHandSize);
    /// The sizes of a new detector: every hand from `BASE_HAND_SIZE` to 1000 frame pixels.
    void setDefaultHandSizes();

    /// Makes the working image of a MONO frame, and keeps `angle` as `setAngle` does.
    void setData(const ZR::Image& frame, float angle);

    /// Frame pixels per working-image pixel.
    float scale() const { return scale_; }
    const ZR::Image& workImage() const { return workImage_; }
    const DetectorData& workData() const { return workData_; }

private:
    /// The scale is applied in two steps: block means, then the rest together with the rotation.
    int wholeZoom() const { return ZR::saturateCast<int>(scale_); }
    float restZoom() const { return scale_ / static_cast<float>(wholeZoom()); }

    void setSizes(const ZR::Image& currentFrame, float angle);
    void drawWorkImage(const ZR::Image& frame);
    void mapToFrame(ZR::ObjectLocation& location) const;

    /// Never a view, so that nothing is ever written into a host's frame.
    ZR::Image zoomedFrame_;
    ZR::Image workImage_;
    /// Built by the first `detect`.
    ZR::SharedPtr<MultiFrameVerification> verifier_;
    ZR::Size inputSize_;
    ZR::Size workSize_;
    DetectorData workData_;
    float angle_ = 0;
    float scale_ = 1;
};
