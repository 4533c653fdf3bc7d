#include "ZR_Matrix.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <locale>
#include <string>
#include <vector>

#include "ZR_FileUtils.h"
#include "ZR_Finite.h"
#include "ZR_Math.h"

namespace ZR {
namespace {

// Its size in bytes must fit an int: areas, indices and byte counts are int, and a larger matrix
// would wrap them and reach outside its storage.
constexpr int64_t MAX_ELEMENTS = maxValue<int>() / sizeof(float);

// Below this a double rounds to a float that is finite: the largest float plus half its last place.
// So "3.40282347e+38", the largest float to nine digits, is that float, though above it as a
// double.
constexpr double FLOAT_LIMIT = double{maxValue<float>()} + 0x1p103;

bool isValidSize(const Size& size) {
    return size.width >= 0 && size.height >= 0 && int64_t{size.width} * size.height <= MAX_ELEMENTS;
}

/// Whether `text` is a number as the writers write one: a sign, digits with one decimal point
/// among them, an exponent. Not "nan", "inf" or a hexadecimal float, which some standard libraries
/// read and others do not.
bool isDecimal(const std::string& text, char point) {
    size_t k = 0;
    const auto skipSign = [&] { k += k < text.size() && (text[k] == '+' || text[k] == '-'); };
    const auto countDigits = [&] {
        const size_t start = k;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
            ++k;
        }
        return k - start;
    };
    skipSign();
    size_t digits = countDigits();
    if (k < text.size() && text[k] == point) {
        ++k;
        digits += countDigits();
    }
    if (digits > 0 && k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        ++k;
        skipSign();
        digits = countDigits() > 0 ? digits : 0;
    }
    return digits > 0 && k == text.size();
}

/// Converts the checked tokens of elements with the C library, whose decimal point is that of the
/// C locale and may take more than one byte: a stream made for each element costs more than the
/// reading.
class ElementReader {
public:
    explicit ElementReader(const std::locale& locale)
        : point_(std::use_facet<std::numpunct<char>>(locale).decimal_point()),
          cPoint_(std::localeconv()->decimal_point) {}

    /// Through a double: a float reader refuses the values below FLT_MIN that the writers write,
    /// such as 1e-40 or FLT_MIN itself rounded to 1.17549e-38. Fails the stream on anything else
    /// than a finite number of float range, alike with every standard library.
    void read(std::istream& stream, float& value) {
        value = 0;
        if (!(stream >> text_)) {
            return;
        }
        if (!isDecimal(text_, point_)) {
            stream.setstate(std::ios::failbit);
            return;
        }
        const size_t point = text_.find(point_);
        if (point != std::string::npos) {
            text_.replace(point, 1, cPoint_);
        }
        char* end = nullptr;
        const double wide = std::strtod(text_.c_str(), &end);
        if (end != text_.c_str() + text_.size() || !(std::abs(wide) < FLOAT_LIMIT)) {
            stream.setstate(std::ios::failbit);
            return;
        }
        const double largest = maxValue<float>();
        value = static_cast<float>(std::clamp(wide, -largest, largest));
    }

private:
    const char point_;
    const std::string cPoint_;
    std::string text_;
};

/// What `save` can write: "inf" and "nan" would be written but not read back.
bool isFinite(const Matrix& matrix) {
    return detail::allFinite(matrix.data(), matrix.size().area());
}

/// Stops when the stream fails, so that a damaged size allocates no more than the text holds.
std::vector<float> readElements(std::istream& stream, const Size& size) {
    std::vector<float> values;
    ElementReader reader(stream.getloc());
    for (int k = 0; k < size.area() && stream; ++k) {
        reader.read(stream, values.emplace_back());
    }
    return values;
}

}  // namespace

Matrix& Matrix::operator=(const PointF& point) {
    create(point);
    return *this;
}

Matrix& Matrix::operator=(const Point3dF& point) {
    create(point);
    return *this;
}

Matrix& Matrix::operator=(float value) {
    create(value);
    return *this;
}

Matrix& Matrix::operator=(const Matrix& matrix) {
    create(matrix);
    return *this;
}

void Matrix::create(const Size& size) {
    if (size == size_) {
        return;
    }
    ZR_ASSERT(isValidSize(size), "wrong matrix size " << size);
    reset();
    data_.reset(new float[size.area()]);
    size_ = size;
}

void Matrix::create(const Size& size, const float* values) {
    create(size);
    std::copy_n(values, size.area(), data());
}

void Matrix::create(const PointF& point) {
    const float values[] = {point.x, point.y};
    create(Size(1, 2), values);
}

void Matrix::create(const Point3dF& point) {
    const float values[] = {point.x, point.y, point.z};
    create(Size(1, 3), values);
}

void Matrix::create(float value) {
    create(Size(1, 1), &value);
}

void Matrix::create(const Matrix& matrix) {
    if (matrix.isEmpty()) {
        reset();
        return;
    }
    ZR_ASSERT(this != &matrix, "this == &matrix");
    create(matrix.size(), matrix.data());
}

void Matrix::reset() {
    data_.reset();
    size_ = Size();
}

Matrix& Matrix::makeZero(const Size& size) {
    create(size);
    zero();
    return *this;
}

Matrix& Matrix::makeZero(int n) {
    return makeZero(Size(n, n));
}

Matrix& Matrix::makeIdentity(int n) {
    makeZero(n);
    for (int i = 0; i < n; ++i) {
        row(i)[i] = 1;
    }
    return *this;
}

void Matrix::fill(float value) {
    std::fill_n(data(), size_.area(), value);
}

void Matrix::zero() {
    fill(0);
}

bool Matrix::isIdentity(int n) const {
    constexpr float TOLERANCE = 1e-10f;
    if (size_ != Size(n, n)) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Asked this way round so that a NaN is close to nothing.
            const bool isClose = std::abs(row(i)[j] - (i == j ? 1.f : 0.f)) <= TOLERANCE;
            if (!isClose) {
                return false;
            }
        }
    }
    return true;
}

Matrix::operator PointF() const {
    ZR_ASSERT(size_.area() == 2,
              "matrix is assigned to pointF only if it is 2-column or 2-row matrix");
    return {data_[0], data_[1]};
}

Matrix::operator Point3dF() const {
    ZR_ASSERT(size_.area() == 3,
              "matrix is assigned to point3dF only if it is 3-column or 3-row matrix");
    return {data_[0], data_[1], data_[2]};
}

bool Matrix::save(std::ostream& stream) const {
    if (!isFinite(*this)) {
        return false;
    }
    stream << size_.width << " " << size_.height << "\n";
    for (int k = 0; k < size_.area(); ++k) {
        stream << data_[k] << ((k + 1) % size_.width == 0 ? " \n" : " ");
    }
    return !stream.fail();
}

bool Matrix::save(const std::string& path) const {
    if (!isFinite(*this)) {
        return false;
    }
    createParentDirectories(path);
    return writeFileWhole(path, [&](std::ostream& file) { save(file); }).empty();
}

bool Matrix::load(std::istream& stream) {
    Size size;
    stream >> size.width >> size.height;
    if (!stream || !isValidSize(size)) {
        return false;
    }
    // Read aside first: a text that breaks off must not cost the caller the matrix it held.
    const std::vector<float> values = readElements(stream, size);
    if (!stream) {
        return false;
    }
    if (size.area() == 0) {
        // What `save` wrote for an empty matrix, which holds no storage, or for a row or a column
        // of no elements, which does.
        if (size == Size()) {
            reset();
        } else {
            create(size);
        }
        return true;
    }
    create(size, values.data());
    return true;
}

bool Matrix::load(const std::string& path) {
    std::ifstream file(path);
    return load(file);
}

}  // namespace ZR

namespace std {

ostream& operator<<(ostream& stream, const ZR::Matrix& matrix) {
    stream << "Matrix(" << matrix.size() << endl;
    for (int i = 0; i < matrix.size().height; ++i) {
        for (int j = 0; j < matrix.size().width; ++j) {
            stream << setw(8) << fixed << setprecision(5) << matrix.row(i)[j] << " ";
        }
        stream << "\n";
    }
    return stream << ")" << endl;
}

istream& operator>>(istream& stream, ZR::Matrix& matrix) {
    ZR_READ_STRING(stream, "Matrix(");
    ZR::Size size;
    stream >> size;
    ZR_ASSERT(ZR::isValidSize(size), "wrong matrix size " << size);
    // The matrix takes the values only once the closing line has been read, as `load` does.
    const vector<float> values = ZR::readElements(stream, size);
    stream >> ws;
    ZR_READ_STRING(stream, ")\n");
    matrix.create(size, values.data());
    return stream;
}

}  // namespace std
