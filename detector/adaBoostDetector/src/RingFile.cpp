// The ".ring" text file, from the weak classifier's line up to the whole ring. docs/ring-format.md
// describes it.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <locale>

#include "ClassifierRing.h"
#include "WindowGeometry.h"
#include "ZR_FileUtils.h"

namespace {

/// Of stages in a cascade, and of weak classifiers of one kind in a stage.
constexpr size_t MAX_COUNT = 10000;
/// Of the angles a file may hold.
constexpr int MAX_ANGLE = 540;
// A cascade ends with this many numbers, written as 0 and skipped on loading. With another value
// here, load would lose its place in existing files, for instance by taking leftover zeros for the
// next cascade's size.
constexpr int RESERVED_NUMBERS = 1000;

constexpr const char* CONFIG_MARKER = "config";
constexpr const char* LOG_MARKER = "log";

// Turns a broken rule into a failed stream. Extractions from a failed stream do nothing, so
// callers can read on and test the stream once at the end.
void require(std::istream& is, bool condition) {
    if (!condition) {
        is.setstate(std::ios::failbit);
    }
}

/// Fails the stream, and gives 0, unless a number from 0 to `max` stands there.
int readUpTo(std::istream& is, int max) {
    int value = 0;
    is >> value;
    require(is, value >= 0 && value <= max);
    return is ? value : 0;
}

int readInt(std::istream& is) {
    int value = 0;
    is >> value;
    return value;
}

ZR::Size readSize(std::istream& is) {
    ZR::Size size;
    is >> size.width >> size.height;
    return size;
}

// Top comes before left, here and in writeRect, whereas the rows of the generated C++ tables start
// with left.
ZR::Rect readRect(std::istream& is) {
    ZR::Rect rect;
    is >> rect.top >> rect.left >> rect.right >> rect.bottom;
    require(is, liesInside(rect, {0, 0, MAX_INTEGRAL_COLUMNS, MAX_INTEGRAL_COLUMNS}));
    return is ? rect : ZR::Rect();
}

void writeRect(std::ostream& os, const ZR::Rect& rect) {
    os << rect.top << ' ' << rect.left << ' ' << rect.right << ' ' << rect.bottom << '\t';
}

template <typename Weak>
void loadLines(std::istream& is, int count, StrongClassifier& stage) {
    // Stops at the first broken line, so a large count in a short file costs no further rounds.
    for (int i = 0; i < count && is; ++i) {
        Weak weak;
        weak.basicLoad(is);
        if (is) {
            stage.addWeakClassifier(weak);
        }
    }
}

template <typename Weak>
void saveLines(std::ostream& os, const std::vector<Weak>& classifiers) {
    for (const Weak& weak : classifiers) {
        weak.basicSave(os);
    }
}

bool isValidSize(const ZR::Size& size) {
    return !size.isEmpty() && std::max(size.width, size.height) <= MAX_INTEGRAL_COLUMNS;
}

bool isValidStage(const StrongClassifier& stage, const ZR::Size& window) {
    // The limit holds for each kind by itself: 10000 of each, 30000 in all, still pass.
    bool valid = std::max({stage.rmctClassifiers().size(), stage.haarClassifiers().size(),
                           stage.hogClassifiers().size()}) <= MAX_COUNT;
    stage.forEachWeakClassifier(
        [&](const auto& weak) { valid = valid && weak.hasData() && weak.fitsIn(window); });
    return valid;
}

// Names are read back with >>, which stops at white space. Saved as "left palm", a name would load
// as "left", and "palm" would stand where a number is expected and fail the stream.
bool isWord(const std::string& text) {
    return !text.empty() && text.find_first_of(" \t\n\v\f\r") == std::string::npos;
}

// Loading splits a line at its first '='. So a value may hold one, as "a=b=c" gives the key "a"
// and the value "b=c", but a key may not.
bool fitsOneLine(const mapStringString::value_type& entry) {
    return entry.first.find_first_of("=\n") == std::string::npos &&
           entry.second.find('\n') == std::string::npos;
}

}  // namespace

void WeakClassifier::loadVotes(std::istream& is) {
    // A vote beyond a signed byte wraps.
    std::generate_n(newTable(), TABLE_SIZE, [&] { return static_cast<ZR::schar>(readInt(is)); });
}

void WeakClassifier::saveVotes(std::ostream& os) const {
    // Goes through an iterator of int, since a signed byte sent to the stream directly would come
    // out as a character.
    std::copy_n(votes(), TABLE_SIZE, std::ostream_iterator<int>(os, " "));
    os << '\n';
}

void WeakClassifierRmct::basicLoad(std::istream& is) {
    point_.x = static_cast<ZR::schar>(readUpTo(is, INT8_MAX));
    point_.y = static_cast<ZR::schar>(readUpTo(is, INT8_MAX));
    loadVotes(is);
}

void WeakClassifierRmct::basicSave(std::ostream& os) const {
    os << int{point_.x} << ' ' << int{point_.y} << ' ';
    saveVotes(os);
}

void WeakClassifierHaar::basicLoad(std::istream& is) {
    allRect = readRect(is);
    posRect = readRect(is);
    require(is, posRect.isEmpty() || allRect.contains(posRect));
    loadVotes(is);
    set();
}

void WeakClassifierHaar::basicSave(std::ostream& os) const {
    writeRect(os, allRect);
    writeRect(os, posRect);
    saveVotes(os);
}

void WeakClassifierHog::basicLoad(std::istream& is) {
    block_ = readRect(is);
    cell_ = readRect(is);
    require(is, block_.contains(cell_));
    // The sector stands between the rectangles and the votes, and basicSave has to keep it there.
    sector_ = static_cast<ZR::schar>(readUpTo(is, NUM_SECTORS - 1));
    loadVotes(is);
}

void WeakClassifierHog::basicSave(std::ostream& os) const {
    writeRect(os, block_);
    writeRect(os, cell_);
    os << int{getSector()} << ' ';
    saveVotes(os);
}

bool StrongClassifier::load(std::istream& is) {
    reset();
    const int rmctCount = readUpTo(is, MAX_COUNT);
    const int haarCount = readUpTo(is, MAX_COUNT);
    const int hogCount = readUpTo(is, MAX_COUNT);
    is >> threshold_;
    readInt(is);  // Reserved.

    // The lines do not come in the order of the counts.
    loadLines<WeakClassifierHaar>(is, haarCount, *this);
    // With the counts "2 3 1", three Haar lines come first, then two RMCT lines, then one HOG
    // line.
    loadLines<WeakClassifierRmct>(is, rmctCount, *this);
    loadLines<WeakClassifierHog>(is, hogCount, *this);
    return !is.fail();
}

// The counts go out as RMCT, Haar, HOG but the lines as Haar, RMCT, HOG, just as load takes them.
// The 0 after the threshold fills the reserved place.
void StrongClassifier::save(std::ostream& os) const {
    os << rmctClassifiers_.size() << ' ' << haarClassifiers_.size() << ' ' << hogClassifiers_.size()
       << '\n'
       << threshold_ << " 0\n";
    saveLines(os, haarClassifiers_);
    saveLines(os, rmctClassifiers_);
    saveLines(os, hogClassifiers_);
    os << '\n';
}

// Loading, saving and the source generator all rely on this check. A cascade without stages passes
// it.
bool CascadedClassifier::isValid() const {
    const auto isValidHere = [&](const StrongClassifier& stage) {
        return isValidStage(stage, getMonoSize());
    };
    return isValidSize(getMonoSize()) && isValidSize(getBaseSize()) &&
           strongClassifiers.size() <= MAX_COUNT &&
           std::all_of(strongClassifiers.begin(), strongClassifiers.end(), isValidHere);
}

bool CascadedClassifier::load(std::istream& is) {
    // Cleared before anything is read, so the early return below leaves a cascade without stages.
    strongClassifiers.clear();
    hogRoiComputed_ = false;
    placedIn_ = ZR::Size();

    const ZR::Size monoSize = readSize(is);
    const ZR::Size baseSize = readSize(is);
    std::string name;
    is >> name;
    const bool symmetric = readUpTo(is, 1);
    const int stageCount = readUpTo(is, MAX_COUNT);
    const int angle = readInt(is);
    // The file holds angles near the circle, although `setAngle` would take any.
    if (!is || !isValidSize(monoSize) || angle < -MAX_ANGLE || angle > MAX_ANGLE) {
        return false;
    }
    // A header refused above leaves the former sizes, name and angle in place. The base size is
    // not checked until isValid, after it has been set.
    setMonoSize(monoSize);
    setBaseSize(baseSize);
    setName(name);
    setSymmetry(symmetric);
    setAngle(angle);

    for (int i = 0; i < stageCount && is; ++i) {
        strongClassifiers.emplace_back().load(is);
    }
    // These have to be there: a file that ends among them fails the stream, and the cascade is
    // rejected.
    for (int i = 0; i < RESERVED_NUMBERS; ++i) {
        readInt(is);
    }
    if (!is || !isValid()) {
        // Whoever ignores the result must not be able to scan with them.
        strongClassifiers.clear();
        return false;
    }
    return true;
}

void CascadedClassifier::save(std::ostream& os) const {
    os << getMonoSize().width << ' ' << getMonoSize().height << '\n'
       << getBaseSize().width << ' ' << getBaseSize().height << '\n'
       << getName() << '\n'
       << int{getSide() == ZR::Side::BOTH} << '\n'
       << strongClassifiers.size() << '\n'
       << getAngle() << '\n';
    for (const StrongClassifier& stage : strongClassifiers) {
        stage.save(os);
    }
    std::fill_n(std::ostream_iterator<int>(os, " "), RESERVED_NUMBERS, 0);
}

bool ClassifierRing::load(std::string path) {
    std::ifstream file(path, std::ios::binary);
    ZR_ASSERT(file, "cannot open file '" << path << "'\n");
    ZR_ASSERT(ZR::getFileExtention(path) == ".ring", "only ring files supported");
    file.imbue(std::locale::classic());

    removeCascades();
    config_.clear();
    log_.clear();
    const bool intact = loadCascades(file);
    // Runs after a failed load too, when the cascades before the broken one have already been
    // added.
    generatePossibilities();
    if (intact) {
        loadConfigAndLog(file);
    }
    return intact;
}

bool ClassifierRing::loadCascades(std::istream& is) {
    is >> name_;
    // A negative or unreadable count fails the stream and comes back as 0, so the loop is skipped
    // and the final test reports the failure.
    const int count = readUpTo(is, INT_MAX);
    for (int i = 0; i < count; ++i) {
        const CascadePtr cascade = new CascadedClassifier;
        if (!cascade->load(is)) {
            return false;
        }
        addCascade(cascade);
    }
    return !is.fail();
}

/// Both are optional.
void ClassifierRing::loadConfigAndLog(std::istream& is) {
    std::string line;
    std::getline(is, line);  // What is left of the last number's line.
    // Without a config section this line may already be the log marker, which the test after the
    // loop then catches.
    if (std::getline(is, line) && line == CONFIG_MARKER) {
        while (std::getline(is, line) && line != LOG_MARKER) {
            const size_t sign = line.find('=');
            // A line without '=' becomes both key and value: "flag" is stored as if it were
            // "flag=flag". Of two lines with the same key, the later wins.
            config_[line.substr(0, sign)] =
                sign == std::string::npos ? line : line.substr(sign + 1);
        }
    }
    if (is && line == LOG_MARKER) {
        // Takes everything up to the end of the file, line breaks included, so the log has to be
        // the last section.
        log_.assign(std::istreambuf_iterator<char>(is), {});
    }
}

bool ClassifierRing::save(std::string path) const {
    // Tested before anything is written, so a refused ring leaves an existing file as it was.
    if (!isStorable()) {
        return false;
    }
    const auto write = [&](std::ostream& file) {
        // The classic locale has no digit grouping; another might write 10000 as 10,000, which
        // would not load.
        file.imbue(std::locale::classic());
        file << name_ << '\n' << cascades_.size() << '\n';
        for (const CascadePtr& cascade : cascades_) {
            cascade->save(file);
            file << '\n';
        }
        file << CONFIG_MARKER << '\n';
        for (const auto& [key, value] : config_) {
            file << key << '=' << value << '\n';
        }
        file << LOG_MARKER << '\n' << log_;
    };
    return ZR::writeFileWhole(path, write).empty();
}

// Checks what would upset the layout of the text. The log needs no test, as nothing follows it.
bool ClassifierRing::isStorable() const {
    const auto isStorableCascade = [](const CascadePtr& cascade) {
        return isWord(cascade->getName()) && cascade->isValid();
    };
    return isWord(name_) && std::all_of(config_.begin(), config_.end(), fitsOneLine) &&
           std::all_of(cascades_.begin(), cascades_.end(), isStorableCascade);
}
