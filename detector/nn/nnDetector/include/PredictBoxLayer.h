#pragma once

#include "BaseLayer.h"

/// Turns every position whose score exceeds the threshold into a box: left, top, width, height and
/// score, one box a channel, column by column. No box, or more than one item, gives five zeros an
/// item.
///
/// Its bottoms, all of one size: the scores, in the second of two channels; optionally four
/// regression values; and optionally an x origin, a y origin and a scale that replaces `cellSize`.
class PredictBoxLayer : public BaseLayer {
public:
    /// `expRegression` reads the regression as a shift and the logarithms of two size factors, and
    /// not as offsets of the top, left, bottom and right edge.
    explicit PredictBoxLayer(const std::string& name, int cellSize = 12, int stride = 2,
                             float threshold = 0.6f, bool expRegression = false)
        : BaseLayer(name),
          cellSize_(cellSize),
          stride_(stride),
          threshold_(threshold),
          expRegression_(expRegression) {}

    NN_LAYER(PredictBoxLayer);

private:
    struct Box;

    bool hasRegression() const { return getNumBottomLayers() >= 2; }
    bool hasOriginMap() const { return getNumBottomLayers() == 3 && bottomBlob(2).channels() == 3; }

    void checkMap(const Blob& map, int channels) const;
    /// Calls `visit(x, y)` for each position that gives a box.
    template <typename Visit>
    void forEachHit(Visit visit) const;
    float scaleAt(int x, int y) const;
    Box boxAt(int x, int y) const;
    void regress(Box& box, int x, int y) const;

    int cellSize_;
    int stride_;
    float threshold_;
    bool expRegression_;
};
