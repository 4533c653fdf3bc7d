#pragma once

#include <map>
#include <string>
#include <vector>

#include "CascadedClassifier.h"

class PatternDetector;

using mapStringString = std::map<std::string, std::string>;

/// A trained model: a few cascades, each for one angle and side, and on demand their quarter turns
/// and mirror images. The ring must outlive the detectors made from it; since they share its
/// cascades, they are made and run one at a time.
class ClassifierRing {
public:
    /// Uses the cascades in place, and gives them its name: they must outlive the ring. Asserts
    /// that each lies inside its window, as a ring file holds it
    /// (`CascadedClassifier::checkInside`); the detectors made from the ring ask more
    /// (`CascadedClassifier::checkPlacement`).
    explicit ClassifierRing(std::vector<CascadedClassifier*>& cascades);
    /// Asserts that `load` succeeds.
    explicit ClassifierRing(const std::string& path);

    /// Renames the base cascades too.
    void setName(const std::string& name);
    const std::string& getName() const { return name_; }

    /// The settings and the log of the training run, which the ring only carries.
    void setConfig(const mapStringString& config) { config_ = config; }
    const mapStringString& getConfig() const { return config_; }
    void setLog(const std::string& log) { log_ = log; }
    const std::string& getLog() const { return log_; }

    /// The number of base cascades.
    int getNumClassifiers() const { return static_cast<int>(cascades_.size()); }
    const CascadedClassifier& getCascade(int index) const;
    /// Whether any cascade finds both sides.
    bool isSymmetric() const;

    /// Gives the base cascades the ring's name and lists their turned and mirrored variants anew.
    void generatePossibilities();

    /// The cascades for these angles and this side: first those that existed, then those that had
    /// to be made. They stay valid as long as the ring, across a `load` too.
    std::vector<CascadedClassifier*> getClassifiers(const ZR::AngleRange& range,
                                                    const ZR::Side::Value& side);
    /// A detector of those cascades, with otherwise default parameters.
    PatternDetector getDetector(const ZR::AngleRange& range, const ZR::Side::Value& side,
                                int minNeighbours);

    /// Sets the threshold of every cascade's last stage; `INT_MAX` changes nothing.
    void setLastCascadeThreshold(int threshold);

    /// Replaces the content by that of a ".ring" file; asserts that it opens and has that
    /// extension. False for a damaged file: the ring then holds the cascades before the damage.
    bool load(std::string path);
    /// False when writing fails, or, without touching the file, when `load` could not read it back:
    /// see docs/ring-format.md.
    bool save(std::string path) const;

    /// Writes C++ source that rebuilds the ring under the file's base name, with factories of
    /// detectors. False when writing fails, or, without touching the file, when the source would
    /// not compile: the name is no identifier, a cascade or stage is empty, or a cascade is not
    /// `isValid` or has a coordinate above 127.
    bool saveHeader(const std::string& path) const;

private:
    using CascadePtr = ZR::SharedPtr<CascadedClassifier>;

    void addCascade(const CascadePtr& cascade);
    void removeCascades();
    bool loadCascades(std::istream& is);
    void loadConfigAndLog(std::istream& is);
    bool isStorable() const;

    CascadedClassifier* find(const ClassifierProperties& properties) const;
    CascadedClassifier* makeVariant(const ClassifierProperties& properties);

    std::string name_;
    std::string log_;
    mapStringString config_;
    ZR::AngleRange angleRange_;
    /// The base cascades, then the variants made so far.
    std::vector<CascadePtr> classifiers_;
    std::vector<CascadePtr> cascades_;
    std::vector<ClassifierProperties> possibilities_;

    /// Cascades from before a `load` that detectors may still point to.
    std::vector<CascadePtr> retired_;
    bool handedOut_ = false;
};
