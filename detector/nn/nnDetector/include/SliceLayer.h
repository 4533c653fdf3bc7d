#pragma once

#include "BaseLayer.h"

/// Cuts one range out of an axis of its bottom: 0 items, 1 channels, 2 rows, 3 columns. A slice of
/// items is a view that shares the bottom's memory; the others are copies into a buffer of the
/// layer's own. Either output keeps its memory for as long as a caller holds it.
///
/// The first pass turns a segment, or an open end, into fixed indices, which then stay.
class SliceLayer : public BaseLayer {
public:
    /// For a slice that `addSlicePoint` or a record will give.
    explicit SliceLayer(const std::string& name, int axis = 1) : BaseLayer(name), axis_(axis) {}
    /// Takes one of `numSegments` equal parts; asserts on a bad segment or axis.
    SliceLayer(const std::string& name, int segmentNumber, int numSegments, int axis);

    NN_LAYER(SliceLayer);

    /// A negative size reaches to the end of the axis. Stores both values, then asserts on a
    /// negative point or a size of 0.
    void addSlicePoint(int slicePoint, int sliceSize);

    /// The four ways of `forward`. Each asserts that the slice lies inside the bottom.
    void sliceNum();
    void sliceChannels();
    void sliceHeight();
    void sliceWidth();

    /// Makes the work buffer hold at least `size` floats.
    void allocateBlobMemory(unsigned int size);
    /// The work buffer, into which the copies go; a slice of items copies nothing and needs none.
    float* getPointer() { return sliceMemory_.values.get(); }

private:
    /// A copy starts empty, so that a clone does not write into its source's output.
    struct WorkBuffer {
        WorkBuffer() = default;
        WorkBuffer(const WorkBuffer&) {}
        WorkBuffer& operator=(const WorkBuffer&) = delete;

        ZR::SharedArray<float> values;
        /// The floats that are ours to write.
        unsigned int capacity = 0;
    };

    void resolveSlice(int bottomSize);
    /// Fills the work buffer with the resolved slice of a bottom seen as (`outer`, `extent`,
    /// `inner`).
    void copySlice(int outer, int extent, int inner);

    int segmentNumber_ = 0;
    int numSegments_ = 0;
    int axis_;
    int slicePoint_ = 0;
    /// 0 while the segment is to decide.
    int sliceSize_ = 0;
    WorkBuffer sliceMemory_;
};
