#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "ZR_BaseState.h"
#include "ZR_Image.h"

namespace ZR {

using ViParameters = std::map<std::string, std::string>;

/// What an engine found in one frame, by kind.
struct ViResult {
    std::vector<std::string> gestures;
    std::vector<float> floats;
    std::vector<BaseRect<float>> rects;
    std::vector<PointF> points;
    std::vector<Point3dF> points3d;
    std::vector<ViParameters> parameters;
    std::vector<Image> images;

    void reset();
};

std::ostream& operator<<(std::ostream& out, const ViResult& result);

/// Shows the result that all engines of the process fill among the states of an aggregator.
class ViResultState : public BaseState {
public:
    static int id();

    /// Leaves the result alone: a host may still be reading it.
    void reset() override {}
    void print(std::ostream& out) const override;

    using BaseState::saveToDot;
    /// One table row with an inner table for each kind of result but the images. Nothing is
    /// escaped.
    void saveToDot(std::ostream& out) const;

    static ViResult viResult;
};

}  // namespace ZR
