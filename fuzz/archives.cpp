// Image archives and both stored forms of a matrix, under locales that group digits too.

#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Fuzzing.h"
#include "ZR_ArchiveI.h"
#include "ZR_ArchiveO.h"
#include "ZR_Image.h"
#include "ZR_Matrix.h"

namespace {

/// A locale's way of writing numbers, which no installed locale needs to provide.
class Punctuation : public std::numpunct<char> {
public:
    Punctuation(char point, char separator, std::string grouping)
        : point_(point), separator_(separator), grouping_(std::move(grouping)) {}

protected:
    char do_decimal_point() const override { return point_; }
    char do_thousands_sep() const override { return separator_; }
    std::string do_grouping() const override { return grouping_; }

private:
    char point_;
    char separator_;
    std::string grouping_;
};

std::locale grouping(char point, char separator, const char* groups) {
    return std::locale(std::locale::classic(), new Punctuation(point, separator, groups));
}

/// The locales that a text is read under: the C one and some that group digits.
const std::vector<std::locale>& locales() {
    static const std::vector<std::locale> all = {
        std::locale::classic(),   grouping('.', ',', "\3"),    grouping(',', '.', "\3"),
        grouping(',', ' ', "\3"), grouping('.', '\'', "\3\2"),
    };
    return all;
}

bool sameElements(const ZR::Matrix& a, const ZR::Matrix& b) {
    // An empty matrix may have no storage to compare.
    return a.size() == b.size() &&
           (a.size().area() == 0 ||
            std::memcmp(a.data(), b.data(), sizeof(float) * a.size().area()) == 0);
}

void copyImage(const std::string& input) {
    std::istringstream in(input);
    ZR::ArchiveI reader(in);
    ZR::Image image;
    reader& image;

    std::ostringstream out;
    ZR::ArchiveO writer(out);
    writer& image;
}

/// What loads under a locale saves in a form that loads back alike under it and under the C one.
void readPlainMatrix(const std::string& input) {
    for (const std::locale& locale : locales()) {
        std::istringstream in(input);
        in.imbue(locale);
        ZR::Matrix matrix;
        if (!matrix.load(in)) {
            continue;
        }
        std::ostringstream out;
        out.imbue(locale);
        out.precision(9);
        require(matrix.save(out), "a loaded matrix saves");
        for (const std::locale& reader : {locale, std::locale::classic()}) {
            std::istringstream back(out.str());
            back.imbue(reader);
            ZR::Matrix copy;
            require(copy.load(back) && sameElements(copy, matrix), "a saved matrix loads back");
        }
        matrix.transpose();
    }
}

void readTaggedMatrix(const std::string& input) {
    std::istringstream in(input);
    ZR::Matrix matrix;
    in >> matrix;
    matrix.transpose();
}

}  // namespace

void fuzz(const std::string& input) {
    for (const auto read : {copyImage, readPlainMatrix, readTaggedMatrix}) {
        accepts([&] { read(input); });
    }
}
