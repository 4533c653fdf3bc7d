#include "ZR_ViResult.h"

#include <sstream>

#include "ZR_StateAggregator.h"
#include "ZR_Stream.h"

namespace ZR {
namespace {

constexpr const char* TABLE = "<table border=\"0\" cellspacing=\"0\">";
constexpr const char* CELL = "<td border=\"1\">";

template <typename T>
void writeElement(std::ostream& out, const T& element) {
    out << element;
}

void writeElement(std::ostream& out, const ViParameters& parameters) {
    saveToDot(out, parameters);
}

/// Nothing for an empty vector.
template <typename T>
void writeRow(std::ostream& out, const char* name, const std::vector<T>& elements) {
    if (elements.empty()) {
        return;
    }
    out << "  <tr>" << CELL << name << "</td>" << CELL << TABLE;
    for (const T& element : elements) {
        out << "<tr>" << CELL;
        writeElement(out, element);
        out << "</td></tr>";
    }
    out << "</table></td></tr>\n";
}

}  // namespace

void ViResult::reset() {
    gestures.clear();
    floats.clear();
    rects.clear();
    points.clear();
    points3d.clear();
    parameters.clear();
    images.clear();
}

std::ostream& operator<<(std::ostream& out, const ViResult& result) {
    StreamO stream(out);
    stream << "ViResult(\n\tgestures=" << result.gestures;
    stream << "\n\tfloats=" << result.floats;
    stream << "\n\trects=" << result.rects;
    stream << "\n\tpoints=" << result.points;
    stream << "\n\tpoints3d=" << result.points3d;
    stream << "\n\tparameters=" << result.parameters;
    stream << "\n\timages=" << result.images;
    return out << "\n)";
}

ViResult ViResultState::viResult;

int ViResultState::id() {
    static const int id = StateAggregator::getId();
    return id;
}

void ViResultState::print(std::ostream& out) const {
    out << "ViResultState(" << viResult << ")";
}

void ViResultState::saveToDot(std::ostream& out) const {
    std::ostringstream rows;
    writeRow(rows, "gestures", viResult.gestures);
    writeRow(rows, "floats", viResult.floats);
    writeRow(rows, "rects", viResult.rects);
    writeRow(rows, "points", viResult.points);
    writeRow(rows, "points3d", viResult.points3d);
    writeRow(rows, "parameters", viResult.parameters);

    out << "<tr>" << CELL << "ViResultState</td><td align=\"left\" border=\"1\">";
    if (!rows.str().empty()) {
        out << TABLE << "\n" << rows.str() << "</table>";
    }
    out << "</td></tr>\n";
}

}  // namespace ZR
