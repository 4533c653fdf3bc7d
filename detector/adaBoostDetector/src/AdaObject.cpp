#include "AdaObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "WindowGeometry.h"
#include "ZR_Draw.h"
#include "ZR_Partition.h"
#include "ZR_Text.h"
#include "ZR_Utils.h"

namespace {

constexpr int MAX_ANGLE_DIFFERENCE = 30;

/// Adds in 64 bits and stays at the bound that the sum would pass. The products of two ints fit,
/// but a host may group objects of any weights and places.
void addSaturated(int64_t& sum, int64_t value) {
    if (__builtin_add_overflow(sum, value, &sum)) {
        sum = value < 0 ? INT64_MIN : INT64_MAX;
    }
}

/// The weighted sums over the members of one cluster.
class Cluster {
public:
    void add(const AdaObject& member) {
        const int64_t weight = member.weight;
        addSaturated(w_, weight * member.w);
        addSaturated(h_, weight * member.h);
        addSaturated(x_, weight * member.x);
        addSaturated(y_, weight * member.y);
        addSaturated(angle_, weight * member.angle);
        addSaturated(sideScore_, weight * member.sideScore);
        zoom_ += static_cast<float>(member.weight) * member.zoom;
        addSaturated(weight_, weight);
        score_ = std::max(score_, member.score);
        countName(member.name);
    }

    int64_t weight() const { return weight_; }

    /// For a positive weight only.
    AdaObject mean() const {
        const auto meanOf = [&](int64_t sum) { return ZR::saturateCast<int>(sum / weight_); };
        return AdaObject(commonestName(), {meanOf(w_), meanOf(h_)}, {meanOf(x_), meanOf(y_)},
                         meanOf(sideScore_), zoom_ / static_cast<float>(weight_), meanOf(angle_),
                         ZR::saturateCast<int>(weight_), score_);
    }

private:
    struct NameCount {
        const char* name;
        int count;
    };

    /// By address: a name stands for its cascade.
    void countName(const char* name) {
        const auto isSame = [&](const NameCount& entry) { return entry.name == name; };
        const auto entry = std::find_if(names_.begin(), names_.end(), isSame);
        if (entry == names_.end()) {
            names_.push_back({name, 1});
        } else {
            ++entry->count;
        }
    }

    /// The first seen among equals, so that the result does not depend on addresses.
    const char* commonestName() const {
        const auto isRarer = [](const NameCount& a, const NameCount& b) {
            return a.count < b.count;
        };
        return std::max_element(names_.begin(), names_.end(), isRarer)->name;
    }

    int64_t w_ = 0;
    int64_t h_ = 0;
    int64_t x_ = 0;
    int64_t y_ = 0;
    int64_t angle_ = 0;
    int64_t sideScore_ = 0;
    float zoom_ = 0;
    int64_t weight_ = 0;
    int score_ = INT_MIN;
    std::vector<NameCount> names_;
};

}  // namespace

AdaObject::AdaObject(const char* name, const ZR::Size& size, const ZR::Point& point, int sideScore,
                     float zoom, int angle, int weight, int score)
    : w(size.width),
      h(size.height),
      x(point.x),
      y(point.y),
      zoom(zoom),
      name(name),
      sideScore(sideScore),
      angle(angle),
      weight(weight),
      score(score) {}

ZR::Rect AdaObject::getBaseRect() const {
    const ZR::Size size(zoomed(w, zoom), zoomed(h, zoom));
    const int64_t left = int64_t{x} - size.width / 2;
    const int64_t top = int64_t{y} - size.height / 2;
    return {ZR::saturateCast<int>(left), ZR::saturateCast<int>(top),
            ZR::saturateCast<int>(left + size.width), ZR::saturateCast<int>(top + size.height)};
}

ZR::LocationState AdaObject::toLocationState() const {
    ZR::LocationState location;
    location.center = ZR::toFloat(ZR::Point(x, y));
    location.size = ZR::toFloat(getBaseRect()).size();
    location.angle = static_cast<float>(angle);
    location.side = sideScore > 0 ? ZR::Side::RIGHT : ZR::Side::LEFT;
    return location;
}

void AdaObject::draw(ZR::Image& image, const ZR::Color& color, const std::string&,
                     int thickness) const {
    const ZR::Rect rect = getBaseRect();
    ZR::drawRectangle(image, rect, color, thickness, ZR::degreeToRadian(static_cast<float>(angle)));

    std::ostringstream label;
    label << (name ? name : "") << "\nz=" << zoom << "\nw=" << weight << "\na=" << angle
          << "\ns=" << sideScore;
    ZR::Text(color, ZR::Color::TRANSPARENT_).drawText(image, {rect.right, rect.top}, label.str());
}

bool Similar(const AdaObject& a, const AdaObject& b, float eps, int maxAngleDiff) {
    // In 64 bits, as objects may lie anywhere.
    const int64_t cityBlock = std::abs(int64_t{a.x} - b.x) + std::abs(int64_t{a.y} - b.y);
    const auto distance = static_cast<float>(cityBlock);
    const float zoomSum = a.zoom + b.zoom;
    return distance < eps * static_cast<float>(a.w) * zoomSum &&
           std::abs(a.zoom - b.zoom) < eps * zoomSum &&
           std::abs(int64_t{a.angle} - b.angle) <= maxAngleDiff;
}

std::vector<AdaObject> groupAdaObjects(const std::vector<AdaObject>& objects, int minNeighbours,
                                       float eps) {
    if (objects.empty() || minNeighbours < 1) {
        return objects;
    }
    std::vector<int> labels;
    std::vector<Cluster> clusters(
        ZR::partition(objects, labels, std::pair(eps, MAX_ANGLE_DIFFERENCE)));
    for (size_t i = 0; i < objects.size(); ++i) {
        clusters[labels[i]].add(objects[i]);
    }

    std::vector<AdaObject> groups;
    for (const Cluster& cluster : clusters) {
        if (cluster.weight() >= minNeighbours) {
            groups.push_back(cluster.mean());
        }
    }
    std::stable_sort(groups.begin(), groups.end(), adaObjectsWeightCompare);
    return groups;
}

std::vector<AdaObject> groupAdaObjects(const ZR::History<AdaObject>& history, int minNeighbours,
                                       float eps) {
    std::vector<AdaObject> objects;
    for (uint32_t age = 0; age < history.size(); ++age) {
        objects.push_back(history.element(age));
    }
    return groupAdaObjects(objects, minNeighbours, eps);
}

bool adaObjectsWeightCompare(const AdaObject& a, const AdaObject& b) {
    return a.weight > b.weight;
}

bool adaObjectsScoresCompare(const AdaObject& a, const AdaObject& b) {
    return a.score > b.score;
}

bool adaObjectsAllCompare(const AdaObject& a, const AdaObject& b) {
    return a.y < b.y || a.x < b.x || a.score < b.score || a.weight < b.weight ||
           a.angle < b.angle || a.sideScore < b.sideScore || a.zoom < b.zoom;
}
