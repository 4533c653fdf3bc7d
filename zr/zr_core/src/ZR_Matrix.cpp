#include "ZR_Matrix.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ZR_FileUtils.h"
#include "ZR_Finite.h"
#include "ZR_Math.h"

namespace ZR {
namespace {

// Its size in bytes must fit an int: areas, indices and byte counts are int, and a larger matrix
// would wrap them and reach outside its storage.
constexpr int64_t MAX_ELEMENTS = maxValue<int>() / sizeof(float);

// Below this a double rounds to a finite float: the largest float and half its last place. So
// "3.40282347e+38", the largest float to nine digits, is that float, though above it as a double.
constexpr double FLOAT_LIMIT = double{maxValue<float>()} + 0x1p103;

bool isValidSize(const Size& size) {
    return size.width >= 0 && size.height >= 0 && int64_t{size.width} * size.height <= MAX_ELEMENTS;
}

/// How a locale writes a number: its decimal point, and its digit groups and their separator.
struct NumberForm {
    char point = '.';
    char separator = ',';
    /// As `std::numpunct::grouping` has it: the sizes from the right, the last one repeating; empty
    /// for no groups.
    std::string grouping;
};

NumberForm formOf(const std::locale& locale) {
    const auto& punctuation = std::use_facet<std::numpunct<char>>(locale);
    NumberForm form{punctuation.decimal_point(), punctuation.thousands_sep(),
                    punctuation.grouping()};
    if (form.separator == form.point) {
        form.grouping.clear();
    }
    return form;
}

/// Whether the digits and separators of the whole part of a number group as `form` has it: each
/// group of its size, counted from the right, but for the leftmost, which may be shorter and is
/// unbounded where the groups stop.
bool isGrouped(std::string_view whole, const NumberForm& form) {
    size_t end = whole.size();
    for (size_t j = 0;; ++j) {
        const size_t separator = whole.substr(0, end).rfind(form.separator);
        const size_t group = separator == std::string_view::npos ? end : end - separator - 1;
        const int size =
            form.grouping.empty() ? 0 : form.grouping[std::min(j, form.grouping.size() - 1)];
        const bool bounded = size > 0 && size != CHAR_MAX;
        if (separator == std::string_view::npos) {
            return j == 0 || (group > 0 && (!bounded || group <= static_cast<size_t>(size)));
        }
        if (!bounded || group != static_cast<size_t>(size)) {
            return false;
        }
        end = separator;
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The decimal point of the C library's locale, which converts the numbers; it may take more than
/// one byte.
std::string cDecimalPoint() {
    return std::localeconv()->decimal_point;
}

/// Reads a number written in `form` from `text` into `plain`, its digits without groups and '.' as
/// its point, which `point` then replaces. Takes a sign, digits with one point among them and an
/// exponent, or for an integer a sign and digits: not "nan", "inf" or a hexadecimal float, which
/// some standard libraries read and others do not. False for anything else.
bool toPlain(const std::string& text, const NumberForm& form, bool integer,
             const std::string& point, std::string& plain) {
    plain.clear();
    size_t k = 0;
    const auto copySign = [&] {
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
            plain += text[k++];
        }
    };
    const auto copyDigits = [&] {
        const size_t start = k;
        for (; k < text.size() && isDigit(text[k]); ++k) {
            plain += text[k];
        }
        return k - start;
    };
    copySign();
    const size_t wholeStart = k;
    size_t digits = copyDigits();
    while (!form.grouping.empty() && k < text.size() && text[k] == form.separator) {
        ++k;
        digits += copyDigits();
    }
    if (!isGrouped(std::string_view(text).substr(wholeStart, k - wholeStart), form)) {
        return false;
    }
    if (!integer && k < text.size() && text[k] == form.point) {
        ++k;
        plain += point;
        digits += copyDigits();
    }
    if (!integer && digits > 0 && k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        plain += text[k++];
        copySign();
        digits = copyDigits() > 0 ? digits : 0;
    }
    return digits > 0 && k == text.size();
}

/// What the writers put after a number: a blank after the width and after an element in a row,
/// a line break after the height, and a blank and a line break after the last element of a row.
/// An element of the tagged form, whose closing line checks their count, is read apart.
enum class After { blank, lineBreak, rowEnd, taggedElement };

/// Reads the numbers of a matrix text. A number in the form of the C locale reads alike under every
/// locale; one that is not, and that the stream's locale writes, with its point and its digit
/// groups, reads as that locale means it, as texts written before the writers took the C form have
/// them. Converted by the C library, whose decimal point is that of the C locale and may take more
/// than one byte: a stream made for each number costs more than the reading.
class NumberReader {
public:
    explicit NumberReader(const std::locale& locale)
        : locale_(locale),
          local_(formOf(locale)),
          cPoint_(cDecimalPoint()),
          blankSeparator_(!local_.grouping.empty() && std::isspace(local_.separator, locale)) {}

    /// Through a double: a float reader refuses the values below FLT_MIN that the writers write,
    /// such as 1e-40 or FLT_MIN itself rounded to 1.17549e-38. Fails the stream on anything else
    /// than a finite number of float range, alike with every standard library.
    void read(std::istream& stream, float& value, After after) {
        value = 0;
        if (!readPlain(stream, false, after)) {
            return;
        }
        char* end = nullptr;
        const double wide = std::strtod(plain_.c_str(), &end);
        if (end != plain_.c_str() + plain_.size() || !(std::abs(wide) < FLOAT_LIMIT)) {
            stream.setstate(std::ios::failbit);
            return;
        }
        const double largest = maxValue<float>();
        value = static_cast<float>(std::clamp(wide, -largest, largest));
    }

    void read(std::istream& stream, int& value, After after) {
        value = 0;
        if (!readPlain(stream, true, after)) {
            return;
        }
        char* end = nullptr;
        // Saturates beyond its range, which lies beyond that of int.
        const long long wide = std::strtoll(plain_.c_str(), &end, 10);
        if (end != plain_.c_str() + plain_.size() || wide < minValue<int>() ||
            wide > maxValue<int>()) {
            stream.setstate(std::ios::failbit);
            return;
        }
        value = static_cast<int>(wide);
    }

    bool hasPending() const { return !pending_.empty(); }

private:
    /// The next token, made plain in `plain_`; fails the stream when it is no number.
    bool readPlain(std::istream& stream, bool integer, After after) {
        // A field width left on the stream would cut the token short, where the extraction of a
        // number ignores it; it stays for the caller.
        const std::streamsize width = stream.width(0);
        if (!pending_.empty()) {
            text_ = pending_.front();
            pending_.pop_front();
        } else {
            stream >> text_;
            if (stream && blankSeparator_) {
                readGroups(stream, after);
            }
        }
        stream.width(width);
        if (!stream) {
            return false;
        }
        if (!toPlain(text_, NumberForm(), integer, cPoint_, plain_) &&
            !toPlain(text_, local_, integer, cPoint_, plain_)) {
            stream.setstate(std::ios::failbit);
            return false;
        }
        return true;
    }

    /// Where the locale separates digit groups by a blank, a line break or other white space, the
    /// tokens end at each group. Groups after a separator that the writers never write, such as a
    /// tab, join the token. A blank or a line break the writers write too: one where they write
    /// none, or a blank followed by more than white space after the last element of a row, where
    /// a row of the writers ends, is refused, for the text then holds more numbers than its size
    /// says and cannot be told from one of the C form.
    void readGroups(std::istream& stream, After after) {
        std::streambuf& buffer = *stream.rdbuf();
        const char separator = local_.separator;
        if (after == After::taggedElement && (separator == ' ' || separator == '\n')) {
            joinTaggedGroups(stream);
            return;
        }
        const char written = after == After::lineBreak ? '\n' : ' ';
        while (buffer.sgetc() == std::char_traits<char>::to_int_type(separator)) {
            if (separator == ' ' || separator == '\n') {
                const bool ambiguous = separator != written ||
                                       (after == After::rowEnd && !isBlank(peekSecond(buffer)));
                if (ambiguous) {
                    stream.setstate(std::ios::failbit);
                }
                return;
            }
            if (!isDigit(peekSecond(buffer))) {
                return;
            }
            buffer.sbumpc();
            text_ += separator;
            std::string group;
            stream >> group;
            text_ += group;
        }
    }

    /// Every element that the writers write in the tagged form has a point, so a whole number
    /// followed by digit groups up to one with the locale's point is one number, as texts saved
    /// under such a locale before have it. Groups without that point stay numbers of their own.
    void joinTaggedGroups(std::istream& stream) {
        std::streambuf& buffer = *stream.rdbuf();
        const char separator = local_.separator;
        const size_t sign = text_.find_first_not_of("+-");
        const bool whole = sign <= 1 && sign < text_.size() &&
                           std::all_of(text_.begin() + sign, text_.end(), isDigit);
        if (!whole) {
            return;
        }
        std::string joined = text_;
        bool pointed = false;
        while (!pointed && buffer.sgetc() == std::char_traits<char>::to_int_type(separator) &&
               isDigit(peekSecond(buffer))) {
            buffer.sbumpc();
            std::string group;
            stream >> group;
            joined += separator;
            joined += group;
            pending_.push_back(group);
            pointed = group.find(local_.point) != std::string::npos;
        }
        if (pointed) {
            text_ = joined;
            pending_.clear();
        }
    }

    /// White space, or the end of the text.
    bool isBlank(char c) const { return c == '\0' || std::isspace(c, locale_); }

    /// The character after the next one, which stays unread; '\0' at the end.
    static char peekSecond(std::streambuf& buffer) {
        buffer.sbumpc();
        const int second = buffer.sgetc();
        buffer.sungetc();
        return second == std::char_traits<char>::eof() ? '\0' : static_cast<char>(second);
    }

    const std::locale locale_;
    const NumberForm local_;
    const std::string cPoint_;
    const bool blankSeparator_;
    std::string text_;
    std::string plain_;
    /// Tokens read ahead for a number that they turned out not to be part of.
    std::deque<std::string> pending_;
};

/// The last digit of the number in `text` lowered by one, borrowing where it is a 0: the next
/// number toward zero with as many digits.
std::string lowerLastDigit(std::string text) {
    const size_t exponent = text.find_first_of("eE");
    for (size_t k = exponent == std::string::npos ? text.size() : exponent; k-- > 0;) {
        if (!isDigit(text[k])) {
            continue;
        }
        if (text[k] != '0') {
            --text[k];
            break;
        }
        text[k] = '9';
    }
    return text;
}

/// Writes numbers with the format of `target` (precision, notation, fill, the width of the first
/// field) but in the C locale's form: no digit groups, '.' as the point. Each piece goes on to
/// `target` when `flush` is called. Padding is white space, which the readers skip: a fill that is
/// not becomes a blank, and the padding of a field goes before its sign.
class CFormWriter {
public:
    /// `padFirst`: whether a field width left on `target` pads the first piece; it is used up
    /// either way.
    CFormWriter(std::ostream& target, bool padFirst) : target_(target) {
        text_.imbue(std::locale::classic());
        text_.flags(target.flags());
        if ((target.flags() & std::ios::adjustfield) == std::ios::internal) {
            text_.setf(std::ios::right, std::ios::adjustfield);
        }
        text_.precision(target.precision());
        const bool blank = std::isspace(target.fill(), std::locale::classic());
        text_.fill(blank ? target.fill() : ' ');
        text_.width(padFirst ? target.width() : 0);
        target.width(0);
    }

    std::ostream& text() { return text_; }

    /// A matrix element, in a form that the readers take back: a hexadecimal float becomes nine
    /// significant digits in scientific notation, and a rounding beyond the largest float (as
    /// 3.403e+38 for it at four digits) is made toward zero at the same precision.
    void number(float value) {
        const std::ios::fmtflags flags = text_.flags();
        const std::streamsize precision = text_.precision();
        if ((flags & std::ios::floatfield) == (std::ios::fixed | std::ios::scientific)) {
            text_.setf(std::ios::scientific, std::ios::floatfield);
            text_.precision(FLOAT_DIGITS - 1);
        }
        text_ << inRange(value);
        text_.flags(flags);
        text_.precision(precision);
    }

    void flush() {
        const std::string piece = text_.str();
        target_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        text_.str("");
    }

private:
    /// Significant digits that tell every float from its neighbours.
    static constexpr int FLOAT_DIGITS = 9;
    /// Below this no float rounds beyond the largest at any precision.
    static constexpr double SAFE_MAGNITUDE = 3.4e38;

    /// The value to write: `value` itself, or the number toward zero whose text at the stream's
    /// precision lies within the floats.
    double inRange(float value) const {
        if (!(std::abs(value) > SAFE_MAGNITUDE)) {
            return value;
        }
        std::ostringstream token;
        token.imbue(std::locale::classic());
        token.flags(text_.flags());
        token.precision(text_.precision());
        token << double{value};
        if (std::abs(parse(token.str())) < FLOAT_LIMIT) {
            return value;
        }
        return parse(lowerLastDigit(token.str()));
    }

    double parse(const std::string& text) const {
        std::string plain;
        toPlain(text, NumberForm(), false, cDecimalPoint(), plain);
        return std::strtod(plain.c_str(), nullptr);
    }

    std::ostream& target_;
    std::ostringstream text_;
};

/// Reads the size of the tagged form in decimal, and where the stream's locale groups digits by
/// commas in the C locale's form, as the writer writes it: the comma that ends the width would be
/// taken for a group. Gives the stream its base and locale back, also when the size reader throws.
class SizeFormat {
public:
    explicit SizeFormat(std::istream& stream)
        : stream_(stream), locale_(stream.getloc()), flags_(stream.flags()) {
        stream.setf(std::ios::dec, std::ios::basefield);
        const NumberForm form = formOf(locale_);
        if (!form.grouping.empty() && form.separator == ',') {
            // The stream's own locale only, not its buffer's.
            static_cast<std::ios_base&>(stream).imbue(std::locale::classic());
            changed_ = true;
        }
    }
    ~SizeFormat() {
        stream_.flags(flags_);
        if (changed_) {
            static_cast<std::ios_base&>(stream_).imbue(locale_);
        }
    }
    SizeFormat(const SizeFormat&) = delete;
    SizeFormat& operator=(const SizeFormat&) = delete;

private:
    std::istream& stream_;
    const std::locale locale_;
    const std::ios::fmtflags flags_;
    bool changed_ = false;
};

/// What `save` can write: "inf" and "nan" would be written but not read back.
bool isFinite(const Matrix& matrix) {
    return detail::allFinite(matrix.data(), matrix.size().area());
}

/// Stops when the stream fails, so that a damaged size allocates no more than the text holds.
std::vector<float> readElements(std::istream& stream, const Size& size, bool tagged) {
    std::vector<float> values;
    NumberReader reader(stream.getloc());
    for (int k = 0; k < size.area() && stream; ++k) {
        const bool rowEnd = (k + 1) % size.width == 0;
        const After after = tagged ? After::taggedElement : rowEnd ? After::rowEnd : After::blank;
        reader.read(stream, values.emplace_back(), after);
    }
    // Tokens read ahead and left over are more numbers than the size says.
    if (reader.hasPending()) {
        stream.setstate(std::ios::failbit);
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
    CFormWriter writer(stream, true);
    writer.text() << std::dec << size_.width << " " << size_.height << "\n";
    writer.flush();
    // A row of no elements takes no line.
    for (int i = 0; i < size_.height && size_.width > 0; ++i) {
        for (int j = 0; j < size_.width; ++j) {
            writer.number(row(i)[j]);
            writer.text() << " ";
        }
        writer.text() << "\n";
        writer.flush();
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
    NumberReader reader(stream.getloc());
    reader.read(stream, size.width, After::blank);
    reader.read(stream, size.height, After::lineBreak);
    if (!stream || !isValidSize(size)) {
        return false;
    }
    // Read aside first: a text that breaks off must not cost the caller the matrix it held.
    const std::vector<float> values = readElements(stream, size, false);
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
    // The reader takes "Matrix(" at the very start, so no field width pads it.
    ZR::CFormWriter writer(stream, false);
    writer.text() << "Matrix(" << dec << matrix.size();
    writer.flush();
    stream << endl;
    // The format is the elements': a matrix without any leaves the stream's as it was.
    if (matrix.size().area() > 0) {
        stream << fixed << setprecision(5);
    }
    writer.text() << fixed << setprecision(5);
    for (int i = 0; i < matrix.size().height; ++i) {
        for (int j = 0; j < matrix.size().width; ++j) {
            writer.text() << setw(8);
            writer.number(matrix.row(i)[j]);
            writer.text() << " ";
        }
        writer.text() << "\n";
        writer.flush();
    }
    return stream << ")" << endl;
}

istream& operator>>(istream& stream, ZR::Matrix& matrix) {
    ZR_READ_STRING(stream, "Matrix(");
    ZR::Size size;
    {
        const ZR::SizeFormat format(stream);
        stream >> size;
    }
    ZR_ASSERT(ZR::isValidSize(size), "wrong matrix size " << size);
    // The matrix takes the values only once the closing line has been read, as `load` does.
    const vector<float> values = ZR::readElements(stream, size, true);
    stream >> ws;
    ZR_READ_STRING(stream, ")\n");
    matrix.create(size, values.data());
    return stream;
}

}  // namespace std
