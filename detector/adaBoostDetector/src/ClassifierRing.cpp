#include "ClassifierRing.h"

#include <algorithm>

#include "PatternDetector.h"

namespace {

constexpr int QUARTER_TURNS = 4;

/// The mirror image of a symmetric object at a multiple of 45 degrees is one of its quarter turns.
bool needsMirror(const ClassifierProperties& properties) {
    return properties.getSide() != ZR::Side::BOTH || properties.getAngle() % 45 != 0;
}

int costOf(const ClassifierProperties::Transformation& transformation) {
    return transformation.possible ? transformation.flip + transformation.rotations : INT_MAX;
}

}  // namespace

ClassifierRing::ClassifierRing(std::vector<CascadedClassifier*>& cascades) {
    for (CascadedClassifier* cascade : cascades) {
        ZR_ASSERT_NOT_NULL(cascade);
        cascade->checkInside();
        addCascade(CascadePtr(cascade, false));
    }
    generatePossibilities();
}

ClassifierRing::ClassifierRing(const std::string& path) {
    const bool loaded = load(path);
    ZR_ASSERT(loaded, "damaged ring file '" << path << "'\n");
}

void ClassifierRing::setName(const std::string& name) {
    name_ = name;
    generatePossibilities();
}

const CascadedClassifier& ClassifierRing::getCascade(int index) const {
    ZR_ASSERT(index >= 0 && index < getNumClassifiers(), "no cascade " << index);
    return *cascades_[index];
}

bool ClassifierRing::isSymmetric() const {
    return std::any_of(classifiers_.begin(), classifiers_.end(), [](const CascadePtr& classifier) {
        return classifier->getSide() == ZR::Side::BOTH;
    });
}

void ClassifierRing::generatePossibilities() {
    possibilities_.clear();
    const auto offer = [&](const ClassifierProperties& properties) {
        if (angleRange_.contains(properties.getAngle())) {
            possibilities_.push_back(properties);
        }
    };
    for (const CascadePtr& cascade : cascades_) {
        cascade->setName(name_);
        ClassifierProperties turned = *cascade;
        for (int turn = 0; turn < QUARTER_TURNS; ++turn, turned.rotate()) {
            offer(turned);
            if (needsMirror(turned)) {
                ClassifierProperties mirrored = turned;
                mirrored.flip();
                offer(mirrored);
            }
        }
    }
}

std::vector<CascadedClassifier*> ClassifierRing::getClassifiers(const ZR::AngleRange& range,
                                                                const ZR::Side::Value& side) {
    handedOut_ = true;
    std::vector<CascadedClassifier*> result;
    std::vector<const ClassifierProperties*> missing;
    for (const ClassifierProperties& properties : possibilities_) {
        if (!(properties.getSide() & side) || !range.contains(properties.getAngle())) {
            continue;
        }
        if (CascadedClassifier* existing = find(properties)) {
            result.push_back(existing);
        } else {
            missing.push_back(&properties);
        }
    }
    for (const ClassifierProperties* properties : missing) {
        if (CascadedClassifier* variant = makeVariant(*properties)) {
            result.push_back(variant);
        }
    }
    return result;
}

PatternDetector ClassifierRing::getDetector(const ZR::AngleRange& range,
                                            const ZR::Side::Value& side, int minNeighbours) {
    PatternDetector detector;
    for (CascadedClassifier* classifier : getClassifiers(range, side)) {
        detector.addClassifier(classifier);
    }
    detector.parameters().minNeighbours = minNeighbours;
    return detector;
}

void ClassifierRing::setLastCascadeThreshold(int threshold) {
    for (const CascadePtr& classifier : classifiers_) {
        classifier->setLastThreshold(threshold);
    }
}

void ClassifierRing::addCascade(const CascadePtr& cascade) {
    cascades_.push_back(cascade);
    classifiers_.push_back(cascade);
}

void ClassifierRing::removeCascades() {
    if (std::exchange(handedOut_, false)) {
        retired_.insert(retired_.end(), classifiers_.begin(), classifiers_.end());
    }
    cascades_.clear();
    classifiers_.clear();
    possibilities_.clear();
}

CascadedClassifier* ClassifierRing::find(const ClassifierProperties& properties) const {
    const auto found = std::find_if(classifiers_.begin(), classifiers_.end(),
                                    [&](const CascadePtr& known) { return *known == properties; });
    return found == classifiers_.end() ? nullptr : found->get();
}

/// Makes it from the first of the cheapest sources; null when there is no source.
CascadedClassifier* ClassifierRing::makeVariant(const ClassifierProperties& properties) {
    const auto isCheaper = [&](const CascadePtr& a, const CascadePtr& b) {
        return costOf(a->transformCost(properties)) < costOf(b->transformCost(properties));
    };
    const CascadedClassifier& source =
        **std::min_element(classifiers_.begin(), classifiers_.end(), isCheaper);
    const ClassifierProperties::Transformation transformation = source.transformCost(properties);
    if (!transformation.possible) {
        return nullptr;
    }

    const CascadePtr variant = new CascadedClassifier(source);
    if (transformation.flip) {
        variant->flipVertically();
    }
    for (int turn = 0; turn < QUARTER_TURNS && variant->getAngle() != properties.getAngle();
         ++turn) {
        variant->rotate();
    }
    classifiers_.push_back(variant);
    return variant.get();
}
