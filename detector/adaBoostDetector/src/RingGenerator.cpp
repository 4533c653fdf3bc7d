// Writes a ring as C++ source: tables of signed bytes, a function that builds the ring around them,
// and two factories of detectors.

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <locale>
#include <set>

#include "ClassifierRing.h"
#include "ZR_FileUtils.h"
#include "ZR_Utils.h"

namespace {

constexpr int ROW_LENGTH = 266;

/// Beyond this many cascades, "r1" with stage 10 and "r11" with stage 0 would name the same table.
constexpr size_t MAX_CASCADES_WITHOUT_SEPARATOR = 10;

// In the templates, a word between two @ stands for a value.

constexpr const char* FILE_HEAD = R"(/*
 * @name@.h
 *
 * A trained classifier ring, written by ClassifierRing::saveHeader.
 * Do not edit it: change the ring and generate the file again.
 *
 * Each table is one stage of a cascade, each row one weak classifier:
 * its place in the window, then its 256 votes.
 */
#include "ClassifierMap.h"
// Creation time: @time@
#ifdef __cplusplus
extern "C"
{
#endif // __cplusplus
// For exporting from a Windows DLL:
#ifdef WIN32
#   define DLL_DECLSPEC __declspec(dllexport)
#else
#   define DLL_DECLSPEC __attribute__ ((visibility ("default")))
#endif
    DLL_DECLSPEC ClassifierRing* @name@();
#ifdef __cplusplus
}
#endif // __cplusplus
// Creation time: @time@
ClassifierRing* @name@()
{
    static ClassifierRing* pRing = NULL;
    if (pRing)
    {
        return pRing;
    }
)";

constexpr const char* CASCADE_HEAD = R"(    static CascadedClassifier @c@_cascadedClassifier;
    StrongClassifier @c@_strong_classifier;
    WeakClassifierRmct @c@_weak_rmct;
    WeakClassifierHaar @c@_weak_haar;
    WeakClassifierHog @c@_weak_hog;
    @c@_cascadedClassifier.setMonoSize(ZR::@monoSize@);
    @c@_cascadedClassifier.setBaseSize(ZR::@baseSize@);
    @c@_cascadedClassifier.setAngle(@angle@);
    @c@_cascadedClassifier.setName("@c@");
    @c@_cascadedClassifier.setSymmetry(@symmetry@);
        {
        int j;
)";

constexpr const char* STAGE = R"(        @c@_strong_classifier.reset();
        for(j = 0; j < @rmctCount@; j++)
        {
            @c@_weak_rmct.set(@row@[0], @row@[1]);
            @c@_weak_rmct.setData(@row@ + 2);
            @c@_strong_classifier.addRmctClassifier(@c@_weak_rmct);
        }

        for(; j < @rmctCount@ + @haarCount@; j++)
        {
            ZR::Rect allRect(@row@[0], @row@[1], @row@[2],@row@[3]);
            ZR::Rect posRect(@row@[4], @row@[5], @row@[6], @row@[7]);
            @c@_weak_haar.set(allRect, posRect, @row@[8]);
            @c@_weak_haar.setData( @row@ + 8);
            @c@_strong_classifier.addHaarClassifier(@c@_weak_haar);
        }

        for(; j < @rmctCount@ + @haarCount@ + @hogCount@; j++)
        {
            @c@_weak_hog.setBlock(ZR::Rect(@row@[0], @row@[1], @row@[2],@row@[3]));
            @c@_weak_hog.setCell(ZR::Rect(@row@[4], @row@[5], @row@[6], @row@[7]));
            @c@_weak_hog.setSector(@row@[8]);
            @c@_weak_hog.setData((ZR::schar*) @row@ + 9);
            @c@_strong_classifier.addHogClassifier(@c@_weak_hog);
        }

        @c@_strong_classifier.setThreshold( set_threshold_@c@[@stage@]);
        @c@_cascadedClassifier.addStrongClassifier(@c@_strong_classifier);
)";

constexpr const char* RING = R"(    static ClassifierRing ring(classifiersVec);
    pRing = &ring;
    ring.setName("@name@");
)";

constexpr const char* FILE_TAIL = R"(    ring.setConfig(config);
    return &ring;
}

ZR::SharedPtr<BaseDetector> @name@(
        const PatternDetector::Parameters& parameters,
        const ZR::AngleRange& angleRange)
{
    static ClassifierRing* pRing = @name@();
    static std::map<std::string, ZR::SharedPtr<BaseDetector> > mapDetectors;
    std::string parametersString = ZR::toStr(angleRange)
            + "_" + ZR::toStr(parameters);
    if (!mapDetectors[parametersString])
    {
        mapDetectors[parametersString] = new PatternDetector(
                    pRing, angleRange, ZR::Side::BOTH, parameters);
    }
    return mapDetectors[parametersString];
}

ZR::SharedPtr<BaseDetector> @name@(
        const PatternDetector::Parameters& parameters)
{
    return @name@(parameters, ZR::AngleRange(-30, 30));
}
)";

/// Names that the source uses but does not define, and its own locals: a function of the same name
/// would hide them or be hidden.
const std::set<std::string> USED_NAMES = {
    "ClassifierRing",
    "CascadedClassifier",
    "StrongClassifier",
    "WeakClassifierRmct",
    "WeakClassifierHaar",
    "WeakClassifierHog",
    "PatternDetector",
    "BaseDetector",
    "cData",
    "mapStringString",
    "ZR",
    "std",
    "NULL",
    "DLL_DECLSPEC",
    "WIN32",
    "pRing",
    "classifiersVec",
    "ring",
    "config",
    "j",
    "allRect",
    "posRect",
    "parameters",
    "angleRange",
    "mapDetectors",
    "parametersString",
};

/// Logs why `name` cannot name the functions of a source, if it cannot.
bool canNameSource(const std::string& name) {
    if (!ZR::isIdentifier(name)) {
        ZR_LOG_WARNING("a ring source cannot be named " << name << ": not an identifier");
        return false;
    }
    if (USED_NAMES.count(name)) {
        ZR_LOG_WARNING("a ring source cannot be named " << name << ": the source uses it itself");
        return false;
    }
    return true;
}

std::string fillIn(std::string text, const mapStringString& values) {
    for (const auto& [word, value] : values) {
        text = ZR::replaceString(text, "@" + word + "@", value);
    }
    return text;
}

/// Source text whose compiled value is `text`.
std::string toLiteral(const std::string& text) {
    std::ostringstream literal;
    literal << '"' << std::oct << std::setfill('0');
    char previous = 0;
    for (const char c : text) {
        const int code = static_cast<ZR::uchar>(c);
        const bool startsTrigraph = c == '?' && previous == '?';
        if (c == '"' || c == '\\' || startsTrigraph) {
            literal << '\\' << c;
        } else if (c == '\n') {
            literal << "\\n";
        } else if (code < ' ' || code > '~') {
            literal << '\\' << std::setw(3) << code;
        } else {
            literal << c;
        }
        previous = c;
    }
    literal << '"';
    if (text.find('\0') == std::string::npos) {
        return literal.str();
    }
    return "std::string(" + literal.str() + ", " + std::to_string(text.size()) + ")";
}

void writeEdges(std::ostream& os, const ZR::Rect& first, const ZR::Rect& second) {
    os << first.left << ", " << first.top << ", " << first.right << ", " << first.bottom << ", "
       << second.left << ", " << second.top << ", " << second.right << ", " << second.bottom;
}

/// An array with `value(stage)` for each stage.
template <typename Value>
void writeStageArray(std::ostream& os, const std::string& declaration,
                     const std::vector<StrongClassifier>& stages, Value value) {
    os << "    " << declaration << "[" << stages.size() << "] = {";
    for (const StrongClassifier& stage : stages) {
        os << value(stage) << ", ";
    }
    os << "};\n";
}

std::string countArray(const char* kind, const std::string& prefix) {
    return "set_weak_classifiers_" + std::string(kind) + "_n_" + prefix;
}

void writeStageArrays(std::ostream& os, const std::string& prefix,
                      const std::vector<StrongClassifier>& stages) {
    writeStageArray(os, "int set_threshold_" + prefix, stages,
                    [](const auto& stage) { return stage.getThreshold(); });
    writeStageArray(os, "short " + countArray("rmct", prefix), stages,
                    [](const auto& stage) { return stage.rmctClassifiers().size(); });
    writeStageArray(os, "short " + countArray("haar", prefix), stages,
                    [](const auto& stage) { return stage.haarClassifiers().size(); });
    writeStageArray(os, "short " + countArray("hog", prefix), stages,
                    [](const auto& stage) { return stage.hogClassifiers().size(); });
}

void writeStageStatements(std::ostream& os, const std::string& prefix, const std::string& tableName,
                          const std::string& stage) {
    const auto count = [&](const char* kind) {
        return countArray(kind, prefix) + "[" + stage + "]";
    };
    os << fillIn(STAGE, {{"c", prefix},
                         {"stage", stage},
                         {"row", "weak_classifiers_" + tableName + "[j]"},
                         {"rmctCount", count("rmct")},
                         {"haarCount", count("haar")},
                         {"hogCount", count("hog")}});
}

/// An array cannot be empty, and a coordinate must fit a signed byte.
bool fitsTable(const StrongClassifier& stage) {
    constexpr ZR::Size LARGEST(INT8_MAX, INT8_MAX);
    const auto fits = [&](const auto& weak) { return weak.fitsIn(LARGEST); };
    return stage.size() > 0 &&
           std::all_of(stage.haarClassifiers().begin(), stage.haarClassifiers().end(), fits) &&
           std::all_of(stage.hogClassifiers().begin(), stage.hogClassifiers().end(), fits);
}

bool canBeSource(const ZR::SharedPtr<CascadedClassifier>& cascade) {
    const std::vector<StrongClassifier>& stages = cascade->stages();
    return cascade->isValid() && !stages.empty() &&
           std::all_of(stages.begin(), stages.end(), fitsTable);
}

}  // namespace

void WeakClassifier::writeVotes(std::ostream& os) const {
    std::for_each(votes(), votes() + TABLE_SIZE, [&](int vote) { os << ',' << vote; });
    os << "},\n";
}

void WeakClassifierRmct::writeWeakClassifier(std::ostream& os) const {
    os << "\t{" << int{point_.x} << ", " << int{point_.y};
    writeVotes(os);
}

void WeakClassifierHaar::writeWeakClassifier(std::ostream& os) const {
    os << "\t{";
    writeEdges(os, allRect, posRect);
    writeVotes(os);
}

void WeakClassifierHog::writeWeakClassifier(std::ostream& os) const {
    os << "\t{";
    writeEdges(os, block_, cell_);
    os << ", " << int{getSector()};
    writeVotes(os);
}

void StrongClassifier::writeStrongClassifier(std::ostream& os, std::string tableName) const {
    os << "\tstatic cData weak_classifiers_" << tableName << "[" << size() << "][" << ROW_LENGTH
       << "] = {\n";
    forEachWeakClassifier([&](const auto& weak) { weak.writeWeakClassifier(os); });
    os << "};\n";
}

void CascadedClassifier::writeClassifier(std::ostream& os, const std::string& prefix,
                                         const std::string& separator) const {
    const auto tableName = [&](size_t stage) { return prefix + separator + std::to_string(stage); };
    for (size_t stage = 0; stage < strongClassifiers.size(); ++stage) {
        strongClassifiers[stage].writeStrongClassifier(os, tableName(stage));
    }
    os << "\n\n";
    writeStageArrays(os, prefix, strongClassifiers);
    os << fillIn(CASCADE_HEAD, {{"c", prefix},
                                {"monoSize", ZR::toStr(getMonoSize())},
                                {"baseSize", ZR::toStr(getBaseSize())},
                                {"angle", std::to_string(getAngle())},
                                {"symmetry", getSide() == ZR::Side::BOTH ? "1" : "0"}});
    for (size_t stage = 0; stage < strongClassifiers.size(); ++stage) {
        writeStageStatements(os, prefix, tableName(stage), std::to_string(stage));
    }
    os << "        }\n";
}

bool ClassifierRing::saveHeader(const std::string& path) const {
    ZR_LOG_TEXT("fileName = " << path);
    const std::string name = ZR::getFileNameBase(ZR::fixSeparator(path));
    if (!canNameSource(name) || !std::all_of(cascades_.begin(), cascades_.end(), canBeSource)) {
        return false;
    }
    const mapStringString values = {{"name", name}, {"time", ZR::fullTime()}};
    const auto prefix = [&](size_t index) { return name + "_r" + std::to_string(index); };
    const char* const separator = cascades_.size() > MAX_CASCADES_WITHOUT_SEPARATOR ? "_" : "";
    const auto write = [&](std::ostream& file) {
        file.imbue(std::locale::classic());
        file << fillIn(FILE_HEAD, values);
        for (size_t i = 0; i < cascades_.size(); ++i) {
            cascades_[i]->writeClassifier(file, prefix(i), separator);
        }
        file << "    std::vector<CascadedClassifier*> classifiersVec;\n";
        for (size_t i = 0; i < cascades_.size(); ++i) {
            file << "    classifiersVec.push_back(&" << prefix(i) << "_cascadedClassifier);\n";
        }
        file << fillIn(RING, values) << "    mapStringString config; \n";
        for (const auto& [key, value] : config_) {
            file << "    config[" << toLiteral(key) << "]=" << toLiteral(value) << ";\n";
        }
        file << fillIn(FILE_TAIL, values);
    };
    return ZR::writeFileWhole(path, write).empty();
}
