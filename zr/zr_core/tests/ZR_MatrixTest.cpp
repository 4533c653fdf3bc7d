/*
 * Checks the matrix type in two suites. The `Matrix` tests cover storage and two text forms: a
 * plain one, where `save` and `load` answer with a bool, and a tagged one for the stream
 * operators, whose reading fails with an assertion. Both must read back under foreign locales and
 * stream formats, and a failed read or save must leave the old contents alone. The `MatrixAlgebra`
 * tests cover arithmetic and above all `Matrix::invert`, which is fed matrices drawn from a seeded
 * `Numbers` and is compared with an elimination in long double.
 */
#include "ZR_Matrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "TestLog.h"
#include "ZR_BaseRect.h"
#include "ZR_Math.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

// The number of rows follows from the number of values, so that must be a multiple of `columns`:
// six values in three columns make two rows.
Matrix matrixOf(int columns, const std::vector<float>& values) {
    return {Size(columns, static_cast<int>(values.size()) / columns), values.data()};
}

testing::AssertionResult isNear(const Matrix& actual, const Matrix& expected) {
    // The tolerance is absolute. It suits values around 1, but takes 1e-6 for 0, so tests of tiny
    // values compare in other ways. A NaN is close to nothing, itself included.
    const auto close = [](float a, float b) { return std::abs(a - b) < 1e-5f; };
    if (actual.size() != expected.size() ||
        !std::equal(actual.data(), actual.data() + actual.size().area(), expected.data(), close)) {
        return testing::AssertionFailure() << toStr(actual) << "is not " << toStr(expected);
    }
    return testing::AssertionSuccess();
}

/// The same size and the same floats, bit for bit.
testing::AssertionResult isSame(const Matrix& actual, const Matrix& expected) {
    // Comparing bytes tells 0 from -0 and lets a NaN equal itself, neither of which `==` would do.
    // The sizes are compared first, so that the walk stays inside `expected`.
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; };
    if (actual.size() != expected.size() ||
        !std::equal(actual.data(), actual.data() + actual.size().area(), expected.data(), same)) {
        return testing::AssertionFailure() << toStr(actual) << "is not " << toStr(expected);
    }
    return testing::AssertionSuccess();
}

// Two rows of three. It also serves as the old contents that a failed read has to leave in place,
// and as the matrix that is not square.
const Matrix WIDE = matrixOf(3, {1, 2.5f, 3, 4, 5, 6});

TEST(Matrix, StorageFollowsItsSize) {
    Matrix matrix(Size(0, 0));
    EXPECT_TRUE(matrix.isEmpty());
    // Only 0 by 0 counts as empty; a matrix with three columns and no rows still has a size to
    // keep.
    EXPECT_FALSE(Matrix(Size(3, 0)).isEmpty());
    EXPECT_TRUE(matrix.makeIdentity(2).isIdentity(2));
    // Creating the size it already has keeps the values, so the identity is still there.
    matrix.create(Size(2, 2));
    EXPECT_TRUE(matrix.isIdentity(2));
    // The test for identity has no tolerance: the next float after 1 is refused.
    matrix[3] = std::nextafter(1.f, 2.f);
    EXPECT_FALSE(matrix.isIdentity(2));
    matrix.makeIdentity(2)[1] = NAN;
    EXPECT_FALSE(matrix.isIdentity(2));

    EXPECT_ASSERTION(matrix.create(matrix), "this == &matrix");
    // The product of the two sides is a harmless 4, so each side's sign has to be looked at.
    EXPECT_ASSERTION(matrix.create(Size(-2, -2)), "wrong matrix size");
    EXPECT_ASSERTION(matrix[4], "index is out of range");
    EXPECT_ASSERTION(matrix[-1], "index is out of range");
    EXPECT_ASSERTION(PointF(matrix), "assigned to pointF only");
    matrix = Matrix();
    EXPECT_TRUE(matrix.isEmpty());
}

TEST(Matrix, PlainFormRoundTripsAndReportsErrors) {
    const Testing::TempDirectory directory;
    const std::string path = directory.path("new/matrix.txt");
    EXPECT_TRUE(WIDE.save(path));
    // The width comes before the height, and a blank follows each element, the last of a row too.
    EXPECT_EQ(Testing::readFile(path), "3 2\n1 2.5 3 \n4 5 6 \n");
    EXPECT_FALSE(WIDE.save(Testing::FULL_DISK));

    Matrix matrix;
    EXPECT_TRUE(matrix.load(path));
    // The second text has a product of 1, which its single value would satisfy. In the third,
    // 65536 * 65537 exceeds 32 bits and would wrap to 65536. The fourth size fits an int but has
    // one value for 400 million elements. None of them may disturb the matrix loaded before, which
    // is checked after the loop.
    for (const char* text : {"", "-1 -1 7", "65536 65537 7", "20000 20000 7", "2 1 7 x"}) {
        EXPECT_FALSE(matrix.load(directory.write("bad", text))) << text;
    }
    EXPECT_TRUE(isNear(matrix, WIDE));
}

TEST(Matrix, TaggedFormsReadBackOneAfterAnother) {
    std::stringstream stream;
    stream << Matrix(PointF(1, -2));
    EXPECT_EQ(stream.str(), "Matrix(Size(1, 2)\n 1.00000 \n-2.00000 \n)\n");
    stream << WIDE;
    Matrix first;
    Matrix second;
    // The first read has to stop right behind its closing line, or the second would not find its
    // tag.
    stream >> first >> second;
    EXPECT_EQ(PointF(first), PointF(1, -2));
    EXPECT_TRUE(isNear(second, WIDE));

    // A side of 0 leaves no elements to write, so the size is the only thing that text and
    // transposition can carry over. A side of 70000 is fine here, as the area is 0.
    for (const Size& size : {Size(0, 70000), Size(70000, 0)}) {
        const Matrix read = fromStr<Matrix>(toStr(Matrix(size)));
        EXPECT_EQ(read.size(), size);
        EXPECT_FALSE(read.isEmpty());
        EXPECT_EQ(read.transpose().size(), Size(size.height, size.width));
    }
}

TEST(Matrix, TaggedFormSetsTheStreamsFormatOnlyWithItsElements) {
    const struct {
        Matrix matrix;
        const char* after;
    } cases[] = {
        {Matrix(), "12.5"},
        {Matrix(Size(3, 0)), "12.5"},
        {Matrix(Size(0, 2)), "12.5"},
        {Matrix(2.f), "12.50000"},
    };
    for (const auto& c : cases) {
        std::ostringstream stream;
        stream << c.matrix << 12.5;
        const std::string text = stream.str();
        // What follows the last closing line is the 12.5 written after the matrix. It shows the
        // five fixed digits of the elements only if there was an element to write.
        EXPECT_EQ(text.substr(text.rfind(")\n") + 2), c.after) << text;
    }
}

TEST(Matrix, ReadsWhateverFieldWidthIsLeftOnTheStream) {
    const struct {
        const char* text;
        Matrix matrix;
    } cases[] = {
        {"2 1\n1234.5 -0.25 \n", matrixOf(2, {1234.5f, -0.25f})},
        {"1234567 0\n", Matrix(Size(1234567, 0))},
        {"Matrix(Size(1, 1)\n1234.50000 \n)\n", Matrix(1234.5f)},
    };
    for (const auto& c : cases) {
        std::istringstream stream(c.text);
        // A width limits how many characters an extraction into a string takes, and the extraction
        // then resets it. With 3 left in force, 1234.5 could come out as 123, so the reader has to
        // set the width aside and put it back.
        stream.width(3);
        Matrix matrix;
        if (c.text[0] == 'M') {
            stream >> matrix;
        } else {
            ASSERT_TRUE(matrix.load(stream)) << c.text;
        }
        EXPECT_TRUE(isSame(matrix, c.matrix)) << c.text;
        EXPECT_EQ(stream.width(), 3) << c.text;
    }
}

TEST(Matrix, KeepsItsValuesWhenATaggedReadFails) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"Matrix(Size(-1, -1)\n7\n)\n", "wrong matrix size"},
        {"Matrix(Size(65536, 65537)\n7\n)\n", "wrong matrix size"},
        {"Matrix(Size(1, 2)\n7\n)\n", "cannot read \")\n\""},
    };
    for (const auto& damaged : cases) {
        Matrix matrix = WIDE;
        std::istringstream stream(damaged.text);
        // The last text announces two rows but holds one value, so it fails only after its size
        // was accepted. The old values must survive that as well.
        EXPECT_ASSERTION(stream >> matrix, damaged.error);
        EXPECT_TRUE(isNear(matrix, WIDE)) << damaged.text;
    }
}

TEST(MatrixAlgebra, AddsScalesAndMultiplies) {
    // The sum is 1 + 2 - 0.5 = 2.5 times the matrix, which the division below undoes.
    Matrix matrix = WIDE + 2 * WIDE - WIDE / 2;
    matrix -= WIDE;
    matrix += WIDE;
    matrix /= 2.5f;
    EXPECT_TRUE(isNear(matrix, WIDE));
    // The product changes the size of its own left operand, from three columns to one: 1 + 5 + 9 =
    // 15 and 4 + 10 + 18 = 32.
    matrix *= matrixOf(1, {1, 2, 3});
    EXPECT_TRUE(isNear(matrix, matrixOf(1, {15, 32})));

    EXPECT_ASSERTION(WIDE + matrix, "matrices of different sizes");
    EXPECT_ASSERTION(WIDE - matrix, "Size(3, 2) != Size(1, 2)");
    EXPECT_ASSERTION(WIDE * WIDE, "3 != 2\nthe number of columns in A");
    EXPECT_ASSERTION(Matrix().transpose(), "matrix doesn't exist");
}

TEST(MatrixAlgebra, GramProductsAgreeWithThePlainProduct) {
    Matrix result;
    XTX(WIDE, result);
    EXPECT_TRUE(isNear(result, WIDE.transpose() * WIDE));
    XXT(WIDE, result);
    EXPECT_TRUE(isNear(result, WIDE * WIDE.transpose()));
    // The weights belong to the columns of the first argument, one each, and it is the second
    // factor that is transposed: the result is 2 by 2 here, not 3 by 3.
    XTXW(WIDE, matrixOf(1, {1, 2, 3}), result);
    EXPECT_TRUE(isNear(result, WIDE * matrixOf(3, {1, 0, 0, 0, 2, 0, 0, 0, 3}) * WIDE.transpose()));

    EXPECT_ASSERTION(XTX(result, result), "should be different");
    EXPECT_ASSERTION(XTXW(WIDE, WIDE.transpose(), result), "is is not column");
}

TEST(MatrixAlgebra, InvertsInPlaceAndZeroesTheSingular) {
    // The 3 by 3 matrix starts with a 0, so elimination has to exchange rows before it can divide.
    for (const Matrix& matrix : {Matrix(4.f), Matrix(1e-6f), matrixOf(2, {1, 2, 3, 4}),
                                 matrixOf(3, {0, 1, 2, 1, 0, 3, 4, -3, 8})}) {
        Matrix inverse = matrix;
        EXPECT_TRUE(Matrix::invert(inverse, inverse));
        EXPECT_TRUE(isNear(matrix * inverse, Matrix().makeIdentity(matrix.size().width)));
    }
    Matrix output;
    for (const Matrix& matrix :
         {Matrix(0.f), matrixOf(2, {1, 2, 2, 4}), matrixOf(3, {0, 1, 2, 0, 3, 4, 0, 5, 6})}) {
        // A refusal still writes: the output takes the size of the input and is filled with zeros.
        EXPECT_FALSE(Matrix::invert(matrix, output));
        EXPECT_TRUE(isNear(output, Matrix().makeZero(matrix.size())));
    }
    output.create(Size(0, 0));
    EXPECT_FALSE(Matrix::invert(output, output));
    EXPECT_ASSERTION(WIDE.invert(), "matrix is not square");

    EXPECT_EQ(matrixOf(3, {0, 1, 2, 1, 0, 3, 4, -3, 8}).determinant(), -2);
    EXPECT_ASSERTION(WIDE.determinant(), "Not implemented for sizes except 2x2 and 3x3");
}

Matrix diagonal(int n, float value) {
    return Matrix().makeIdentity(n) * value;
}

TEST(MatrixAlgebra, JudgesAnInverseAlikeAtEveryScaleAndSize) {
    // The determinant alone would mislead here: at 1e20 it is 1e40 for two rows, beyond the
    // largest float, and at 1e-20 it is 1e-60 for three, which a float rounds to 0.
    for (const float value : {1e20f, 1e-3f, 1e-20f}) {
        for (const int n : {1, 2, 3, 4}) {
            const Matrix matrix = diagonal(n, value);
            Matrix inverse;
            EXPECT_TRUE(Matrix::invert(matrix, inverse)) << value << " at " << n;
            EXPECT_TRUE(isNear(inverse * matrix, Matrix().makeIdentity(n))) << value << " at " << n;
        }
    }
    // Rows of other magnitudes: each is judged by its own.
    for (const Matrix& matrix : {matrixOf(2, {1e6f, 0, 0, 1}), matrixOf(2, {1, 0, 0, 1e-6f}),
                                 matrixOf(3, {1e6f, 1, 0, 0, 1, 0, 0, 0, 1e-3f})}) {
        Matrix inverse;
        EXPECT_TRUE(Matrix::invert(matrix, inverse)) << toStr(matrix);
        const Matrix identity = inverse * matrix;
        EXPECT_TRUE(isNear(identity, Matrix().makeIdentity(matrix.size().width)))
            << toStr(identity);
    }
    // Scaling by powers of two costs no bit: det -2 gives these exactly.
    EXPECT_EQ(toStr(matrixOf(2, {1, 2, 3, 4}).invert()), toStr(matrixOf(2, {-2, 1, 1.5f, -0.5f})));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The first matrix is singular however large its entries are. A lone infinity would divide to
    // a plausible 0, yet 0 times infinity is not 1, so it has no inverse either.
    const Matrix refused[] = {
        matrixOf(2, {1e20f, 1e20f, 1e20f, 1e20f}),
        matrixOf(3, {1, 0, 0, 0, 1, 1, 0, 1, 1}),
        matrixOf(3, {1, 2, 3, 4, 5, 6, 7, 8, 9}),  // singular, though no pivot comes out as 0
        Matrix(infinity),
        Matrix(nan),
        matrixOf(2, {1, 0, 0, nan}),
        matrixOf(3, {1, 0, 0, 0, infinity, 0, 0, 0, 1}),
        diagonal(4, nan),
        Matrix(1e-40f),  // its inverse is beyond the largest float
    };
    for (const Matrix& matrix : refused) {
        // Input and output are one matrix, so the zeros must replace the refused values
        // themselves.
        Matrix output = matrix;
        EXPECT_FALSE(Matrix::invert(output, output)) << toStr(matrix);
        EXPECT_EQ(toStr(output), toStr(Matrix().makeZero(matrix.size()))) << toStr(matrix);
    }
}

/// The same numbers on every platform.
class Numbers {
public:
    // The generator's 32-bit output is divided by 2^32, which gives a fraction from 0 to just
    // below 1. The standard fixes the output of `std::mt19937` but not that of its distributions,
    // hence the scaling by hand.
    double between(double low, double high) {
        return low + (high - low) * (generator_() / 4294967296.0);
    }
    // Rounding down from a range that ends at high + 1 makes both ends possible, with equal
    // chances.
    int exponent(int low, int high) { return static_cast<int>(std::floor(between(low, high + 1))); }

private:
    // Each draw moves this state on, so one more or one fewer changes the numbers that follow it
    // in the same test.
    std::mt19937 generator_{2024};
};

/// The exact inverse of a float matrix, by elimination in long double, or nothing for a singular
/// one.
std::optional<std::vector<long double>> referenceInverse(const Matrix& matrix) {
    const int n = matrix.size().height;
    std::vector<long double> a(matrix.data(), matrix.data() + n * n);
    std::vector<long double> inverse(n * n, 0);
    for (int i = 0; i < n; ++i) {
        inverse[i * n + i] = 1;
    }
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int r = k; r < n; ++r) {
            // The entry of largest magnitude from row k down becomes the pivot, which keeps the
            // factors below at 1 or less. On a tie the upper row stays.
            pivot = std::abs(a[r * n + k]) > std::abs(a[pivot * n + k]) ? r : pivot;
        }
        if (a[pivot * n + k] == 0) {
            return std::nullopt;
        }
        // Both halves exchange whole rows, so that `inverse` goes through the same steps as `a`.
        for (int j = 0; j < n; ++j) {
            std::swap(a[k * n + j], a[pivot * n + j]);
            std::swap(inverse[k * n + j], inverse[pivot * n + j]);
        }
        // Copied first, because the loop turns this very entry into 1 at j == k and would divide
        // the later columns by that.
        const long double diagonal = a[k * n + k];
        for (int j = 0; j < n; ++j) {
            a[k * n + j] /= diagonal;
            inverse[k * n + j] /= diagonal;
        }
        for (int r = 0; r < n; ++r) {
            // A copy for the same reason, as the entry becomes 0 on the way. The pivot row gets a
            // factor of 0, or it would be subtracted from itself.
            const long double factor = r == k ? 0 : a[r * n + k];
            for (int j = 0; j < n; ++j) {
                a[r * n + j] -= factor * a[k * n + j];
                inverse[r * n + j] -= factor * inverse[k * n + j];
            }
        }
    }
    return inverse;
}

/// The largest error of `inverse` when the rows of `matrix`, then its columns, are scaled to a
/// largest magnitude of 1, relative to the largest entry of the inverse so scaled.
double inverseError(const Matrix& matrix, const Matrix& inverse) {
    const int n = matrix.size().height;
    std::vector<long double> scaled(matrix.data(), matrix.data() + n * n);
    std::vector<long double> rows(n, 0);
    std::vector<long double> columns(n, 0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            rows[i] = std::max(rows[i], std::abs(scaled[i * n + j]));
        }
        for (int j = 0; j < n; ++j) {
            scaled[i * n + j] /= rows[i];
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            columns[j] = std::max(columns[j], std::abs(scaled[i * n + j]));
        }
    }
    // The optional is dereferenced as it is, so a caller must pass a matrix that the elimination
    // can invert. The callers here do so only after `Matrix::invert` has accepted it.
    const std::vector<long double> reference = *referenceInverse(matrix);
    long double largest = 0;
    long double error = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // The inverse of R A C is C^-1 A^-1 R^-1.
            const long double scale = 1 / (columns[i] * rows[j]);
            largest = std::max(largest, std::abs(reference[i * n + j]) * scale);
            error =
                std::max(error, std::abs(inverse.data()[i * n + j] - reference[i * n + j]) * scale);
        }
    }
    return static_cast<double>(error / largest);
}

Matrix normalMatrix(const std::vector<std::vector<float>>& regressors) {
    Matrix matrix;
    const int samples = static_cast<int>(regressors[0].size());
    // One row for each regressor and one column for each sample, so XXT yields a square matrix
    // with as many rows as regressors. They must all be as long as the first.
    Matrix rows(Size(samples, static_cast<int>(regressors.size())));
    for (size_t j = 0; j < regressors.size(); ++j) {
        std::copy(regressors[j].begin(), regressors[j].end(), rows.row(static_cast<int>(j)));
    }
    XXT(rows, matrix);
    return matrix;
}

/// The normal matrix of a polynomial fit to `samples` pixel columns spread over 0 to 640.
Matrix polynomialFit(int degree, int samples) {
    std::vector<std::vector<float>> powers(degree + 1);
    for (int k = 0; k < samples; ++k) {
        // Needs at least two samples for the division. Nine of them fall on 0, 80, 160 and so on
        // to 640; ten would be 71.1 apart and are rounded to whole pixels.
        const float x = std::round(640.f * static_cast<float>(k) / static_cast<float>(samples - 1));
        float power = 1;
        // After the constant 1 each power is the one before times x. For degree 3 the normal
        // matrix then ranges from the number of samples to a sum of x^6, whose last term alone is
        // 640^6, about 7e16.
        for (auto& regressor : powers) {
            regressor.push_back(power);
            power *= x;
        }
    }
    return normalMatrix(powers);
}

/// The normal matrix of a fit of 1, x, y, x², y², xy over a window of pixels.
Matrix surfaceFit(const Rect& window) {
    std::vector<std::vector<float>> terms(6);
    // The right and bottom edges are excluded, so a window from 300 to 305 is five pixels wide.
    // Fewer than six pixels could not determine the six terms.
    for (int y = window.top; y < window.bottom; ++y) {
        for (int x = window.left; x < window.right; ++x) {
            const auto [fx, fy] = PointF(static_cast<float>(x), static_cast<float>(y));
            const float values[] = {1, fx, fy, fx * fx, fy * fy, fx * fy};
            for (size_t t = 0; t < terms.size(); ++t) {
                terms[t].push_back(values[t]);
            }
        }
    }
    return normalMatrix(terms);
}

Matrix randomMatrix(Numbers& numbers, int n, double diagonal) {
    Matrix matrix(Size(n, n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // With `diagonal` set to n, the diagonal entry is at least n - 1, as much as the other
            // n - 1 entries of its row can add up to; this dominance is what makes the matrix
            // invertible. With 0 nothing is promised.
            matrix.row(i)[j] = static_cast<float>(numbers.between(-1, 1) + (i == j ? diagonal : 0));
        }
    }
    return matrix;
}

/// `matrix` with row i multiplied by `rows[i]` and column j by `columns[j]`.
Matrix scaledBy(Matrix matrix, const std::vector<float>& rows, const std::vector<float>& columns) {
    for (int i = 0; i < matrix.size().height; ++i) {
        for (int j = 0; j < matrix.size().width; ++j) {
            matrix.row(i)[j] *= rows[i] * columns[j];
        }
    }
    return matrix;
}

/// Families of matrices that have an inverse, whatever the scale of their rows and columns.
std::vector<std::pair<std::string, Matrix>> invertibleFamilies() {
    // Neither the determinant nor the size of a pivot gives these away. The similarity has a
    // determinant of 0.002 * 0.002 = 4e-6 and the last matrix has one of 1, although its rows are
    // 1e60 apart. In the fourth, dividing by 5e-5 before exchanging rows would lose digits.
    std::vector<std::pair<std::string, Matrix>> families = {
        {"columns 1e6 apart", matrixOf(2, {1, 1e6f, 2, 1e6f})},
        {"columns 1e6 apart", matrixOf(3, {1, 0, 1e6f, 0, 1, 0, 1, 0, 2e6f})},
        {"a similarity of pixels", matrixOf(3, {0.002f, 0, 640, 0, 0.002f, 480, 0, 0, 1})},
        {"a small first pivot", matrixOf(3, {5e-5f, 1, 0, 1, 1, 0, 0, 0, 1})},
        {"exactly representable", matrixOf(2, {1, 1, 1, 1 + 1e-6f})},
        {"rows 1e60 apart", matrixOf(2, {1e30f, 1e-30f, 0, 1e-30f})},
    };
    for (const int degree : {2, 3}) {
        for (const int samples : {9, 10, 17, 81, 161, 321, 641}) {
            families.emplace_back("a polynomial fit in pixel x", polynomialFit(degree, samples));
        }
    }
    // The windows far from the origin are the hard ones: from 317 to 319 the terms x and x² are
    // almost multiples of the constant.
    for (const Rect& window : {Rect(0, 0, 5, 5), Rect(300, 200, 305, 205), Rect(630, 0, 640, 480),
                               Rect(0, 470, 640, 480), Rect(317, 237, 320, 240)}) {
        families.emplace_back("a surface fit over pixels", surfaceFit(window));
    }
    Numbers numbers;
    for (int k = 0; k < 40; ++k) {
        const auto scale = static_cast<float>(std::pow(10, numbers.between(-3, 3)));
        const auto angle = static_cast<float>(numbers.between(-PI, PI));
        const auto cosine = scale * std::cos(angle);
        const auto sine = scale * std::sin(angle);
        const auto shift = [&] { return static_cast<float>(numbers.between(-1000, 1000)); };
        families.emplace_back(
            "a similarity", matrixOf(3, {cosine, -sine, shift(), sine, cosine, shift(), 0, 0, 1}));
    }
    for (int k = 0; k < 70; ++k) {
        // Sizes from 2 to 8, ten of each.
        const int n = 2 + k % 7;
        std::vector<float> rows(n);
        std::vector<float> columns(n);
        for (int i = 0; i < n; ++i) {
            rows[i] = std::ldexp(1.f, numbers.exponent(-20, 20));
            columns[i] = std::ldexp(1.f, numbers.exponent(-20, 20));
        }
        families.emplace_back("rows and columns scaled by powers of two",
                              scaledBy(randomMatrix(numbers, n, n), rows, columns));
        const double spread = std::pow(10, numbers.between(4, 8));
        for (int j = 0; j < n; ++j) {
            // The exponent lies between -0.5 and 0.5, so two columns differ by at most `spread`:
            // for 1e4 the factors run from 0.01 to 100. The powers of two drawn above are
            // overwritten, and the rows are left alone.
            columns[j] = static_cast<float>(std::pow(spread, numbers.between(-0.5, 0.5)));
        }
        families.emplace_back(
            "columns scaled apart by 1e4 to 1e8",
            scaledBy(randomMatrix(numbers, n, n), std::vector<float>(n, 1), columns));
    }
    return families;
}

TEST(MatrixAlgebra, InvertsEveryFamilyWhateverTheScaleOfRowsAndColumns) {
    for (const auto& [family, matrix] : invertibleFamilies()) {
        Matrix inverse;
        // Stops the test at a refusal, since an inverse of zeros has no error worth measuring.
        ASSERT_TRUE(Matrix::invert(matrix, inverse)) << family << "\n" << toStr(matrix);
        EXPECT_LT(inverseError(matrix, inverse), 1e-4) << family << "\n" << toStr(matrix);

        // Scaled by powers of two and set in a larger identity, it is decided alike.
        const int n = matrix.size().height;
        Matrix embedded = Matrix().makeIdentity(n + 2);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                // Row i is multiplied by 2^(3i) and column j by 2^(-5j), so entry (1, 2) gets
                // 2^-7. The offset of 1 leaves a row and a column of the identity on every side of
                // the matrix.
                embedded.row(i + 1)[j + 1] = std::ldexp(matrix.row(i)[j], 3 * i - 5 * j);
            }
        }
        ASSERT_TRUE(Matrix::invert(embedded, inverse)) << family << "\n" << toStr(matrix);
        EXPECT_LT(inverseError(embedded, inverse), 1e-4) << family << "\n" << toStr(matrix);
    }
}

/// A matrix with its last row close to a combination of the others, at a distance of 1e-1 to 1e-9.
Matrix nearlySingular(Numbers& numbers, int n) {
    Matrix matrix = randomMatrix(numbers, n, 0);
    const double distance = std::pow(10, -numbers.between(1, 9));
    for (int j = 0; j < n; ++j) {
        // The noise sets the distance: the last row is 0.5 times the first plus 1 times the second
        // and so on, plus at most `distance`. Below about 1e-8 the rounding to float mostly
        // swallows the noise, so a refusal is as legitimate as an inverse.
        double combination = numbers.between(-1, 1) * distance;
        for (int i = 0; i + 1 < n; ++i) {
            combination += matrix.row(i)[j] * 0.5 * (i + 1);
        }
        matrix.row(n - 1)[j] = static_cast<float>(combination);
    }
    return matrix * static_cast<float>(std::pow(10, numbers.between(-3, 3)));
}

/// The covariance of the colours of the nine pixels of a patch whose three channels follow one
/// grey level but for their rounding.
Matrix patchCovariance(Numbers& numbers) {
    float pixels[9][3];
    const double grey = numbers.between(0, 255);
    const double spread = numbers.between(1, 40);
    for (auto& pixel : pixels) {
        const double level = grey + spread * numbers.between(-1, 1);
        for (int c = 0; c < 3; ++c) {
            // The channels follow the level by factors of 1, 1.1 and 1.2, so without the rounding
            // they would be exact multiples of each other. A bright patch may clamp a channel to
            // 255 throughout, which leaves a row of zeros in the covariance.
            const double value = level * (1 + 0.1 * c) + numbers.between(-0.5, 0.5);
            pixel[c] = static_cast<float>(std::round(std::clamp(value, 0.0, 255.0)));
        }
    }
    Matrix covariance(Size(3, 3));
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            double sum = 0;
            for (const auto& pixel : pixels) {
                for (const auto& other : pixels) {
                    // Differences over all ordered pairs make the mean unnecessary: their sum is 2
                    // * 9 * 9 times the covariance. The pixels are whole numbers, so the sum is
                    // exact until the final division.
                    sum += (pixel[a] - other[a]) * (pixel[b] - other[b]);
                }
            }
            covariance.row(a)[b] = static_cast<float>(sum / (2 * 81));
        }
    }
    return covariance;
}

TEST(MatrixAlgebra, ReportsOnlyAnInverseThatIsOne) {
    Numbers numbers;
    int inverted = 0;
    for (int k = 0; k < 600; ++k) {
        const int n = 2 + k % 5;
        // Odd rounds take a nearly singular matrix of size n, even ones a covariance, which is 3
        // by 3 whatever n says; the code below therefore asks the matrix for its size.
        Matrix matrix = k % 2 ? nearlySingular(numbers, n) : patchCovariance(numbers);
        Matrix inverse;
        if (Matrix::invert(matrix, inverse)) {
            ++inverted;
            EXPECT_LT(inverseError(matrix, inverse), 1e-3) << toStr(matrix);
        } else {
            EXPECT_EQ(toStr(inverse), toStr(Matrix().makeZero(matrix.size())));
        }

        // The last row made an exact multiple of the first: singular.
        const int last = matrix.size().height - 1;
        for (int j = 0; j <= last; ++j) {
            // Doubling a float loses nothing, so the two rows are dependent to the last bit, and
            // no rounding can excuse an inverse.
            matrix.row(last)[j] = 2 * matrix.row(0)[j];
        }
        EXPECT_FALSE(Matrix::invert(matrix, inverse)) << toStr(matrix);
    }
    // Most of them have an inverse that floats hold.
    EXPECT_GT(inverted, 500);
}

TEST(MatrixAlgebra, DeletesRowsAndColumnsInRange) {
    Matrix matrix = matrixOf(3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // Both ends of the range are included: rows 1 and 2 go, which leaves 1, 2, 3 and 10, 11, 12,
    // and then the middle column goes. The refused calls below must not change what is left.
    matrix.deleteRows(1, 2);
    matrix.deleteColumns(1, 1);
    EXPECT_ASSERTION(matrix.deleteRows(-1, 0), "rowBegin");
    EXPECT_ASSERTION(matrix.deleteColumns(0, 2), "colEnd");
    EXPECT_ASSERTION(Matrix::swapRows(matrix, 0, 2), "invalid row index");
    EXPECT_ASSERTION(Matrix::multiplyRow(matrix, -1, 2), "invalid row index");
    EXPECT_TRUE(isNear(matrix, matrixOf(2, {1, 3, 10, 12})));
}

TEST(MatrixAlgebra, QuarterTurnsMoveTheAxes) {
    const Matrix point(Point3dF(1, 2, 3));
    // The factors act from right to left: the turn takes (1, 2) to (-2, 1), and the mirror then
    // makes it (2, 1). In the other order the result would be (-2, -1).
    EXPECT_TRUE(
        isNear(mirrorOY() * rotationMatrix2d(PI / 2) * Matrix(PointF(1, 2)), matrixOf(1, {2, 1})));
    EXPECT_TRUE(isNear(rotation3dX(PI / 2) * point, matrixOf(1, {1, -3, 2})));
    // This turn carries x onto z, whereas the one about x carries y onto z and the one about z
    // carries x onto y.
    EXPECT_TRUE(isNear(rotation3dY(PI / 2) * point, matrixOf(1, {-3, 2, 1})));
    EXPECT_TRUE(isNear(rotation3dZ(PI / 2) * point, matrixOf(1, {-2, 1, 3})));
}

TEST(Matrix, LoadsWhatItSaves) {
    const Testing::TempDirectory directory;
    const std::string path = directory.path("m.txt");
    const float values[] = {1e-40f, std::numeric_limits<float>::min(), -3e-39f, 3.4e38f};
    const Matrix tiny(Size(4, 1), values);
    ASSERT_TRUE(tiny.save(path));
    Matrix matrix;
    ASSERT_TRUE(matrix.load(path));
    ASSERT_EQ(matrix.size(), tiny.size());
    for (int k = 0; k < 4; ++k) {
        // The tolerance is relative, because an absolute one would accept 0 for 1e-40. The file
        // holds six digits, which is what limits the match.
        EXPECT_NEAR(matrix[k], values[k], std::abs(values[k]) * 1e-5f) << k;
    }
    std::stringstream tagged;
    // Written with fixed digits, 3.4e38 has 39 of them before the point, so the reader must cope
    // with long numbers.
    tagged << Matrix(Size(1, 1), values + 3);
    tagged >> matrix;
    EXPECT_FLOAT_EQ(matrix[0], 3.4e38f);

    for (const Size size : {Size(0, 3), Size(3, 0), Size(0, 0)}) {
        matrix = WIDE;
        ASSERT_TRUE(Matrix(size).save(path));
        EXPECT_TRUE(matrix.load(path)) << size;
        EXPECT_EQ(matrix.size(), size);
        EXPECT_EQ(matrix.isEmpty(), size == Size());
    }
    // Only what `save` writes, alike with every standard library.
    for (const char* text :
         {"1 1 1e39", "1 1 3.40282357e+38", "1 1 nan", "1 1 -nan", "1 1 inf", "1 1 infinity",
          "1 1 0x1p3", "1 1 1e", "1 1 .", "1 1 1.5.", "1 1 --1"}) {
        // WIDE goes back in before each text, so what is found afterwards was kept through this
        // very failure. 3.40282357e+38 lies just past the midpoint above the largest float and
        // would round to infinity.
        matrix = WIDE;
        EXPECT_FALSE(matrix.load(directory.write("bad", text))) << text;
        EXPECT_EQ(toStr(matrix), toStr(WIDE)) << text;
    }
    // The largest float to nine digits lies above it, but rounds to it.
    for (const char* text : {"1 1 +2.5", "1 1 .5", "1 1 5.", "1 1 25E-1", "1 1 3.40282347e+38",
                             "1 1 -3.40282347e+38"}) {
        EXPECT_TRUE(matrix.load(directory.write("good", text))) << text;
        // The number starts behind the four characters of the size, "1 1 ".
        EXPECT_FLOAT_EQ(matrix[0], std::strtof(text + 4, nullptr)) << text;
    }
    std::stringstream withNan("Matrix(Size(1, 1)\n     nan \n)\n");
    EXPECT_ASSERTION(withNan >> matrix, "cannot read");

    ASSERT_TRUE(tiny.save(path));
    for (const float bad : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
        const float row[] = {1, bad};
        std::stringstream stream;
        EXPECT_FALSE(Matrix(Size(2, 1), row).save(stream)) << bad;
        // Even the 1 that precedes the bad value is missing, so the values are checked before
        // anything is written. The file likewise still holds the matrix saved before the loop.
        EXPECT_EQ(stream.str(), "");
        EXPECT_FALSE(Matrix(Size(2, 1), row).save(path)) << bad;
        ASSERT_TRUE(matrix.load(path));
        EXPECT_EQ(matrix.size(), tiny.size());
    }
}

/// The number format of a locale that groups digits by three, which no machine need have installed.
class GroupedDigits : public std::numpunct<char> {
public:
    GroupedDigits(char point, char separator) : point_(point), separator_(separator) {}

private:
    char do_decimal_point() const override { return point_; }
    char do_thousands_sep() const override { return separator_; }
    // One group size of 3, given as a character code; the last size in the string repeats for all
    // groups further left.
    std::string do_grouping() const override { return "\3"; }

    char point_;
    char separator_;
};

std::locale groupingLocale(char point, char separator) {
    // The locale takes ownership of the facet and deletes it with its last copy, so no `delete`
    // belongs here.
    return {std::locale::classic(), new GroupedDigits(point, separator)};
}

/// The character classes of the C locale, but for the non-breaking space of Latin-1, which is
/// white space, as in a locale of that character set.
class LatinSpace : public std::ctype<char> {
public:
    LatinSpace() : std::ctype<char>(table()) {}

private:
    static const mask* table() {
        // The facet only points at the table, so the table is static and outlives the locales that
        // use it. It is filled once.
        static const std::vector<mask> classes = [] {
            std::vector<mask> latin(classic_table(), classic_table() + table_size);
            latin[0xa0] |= space;
            return latin;
        }();
        return classes.data();
    }
};

/// Groups separated by the non-breaking space, which the locale counts as white space.
std::locale latinSpaceLocale() {
    return {groupingLocale(',', '\xa0'), new LatinSpace};
}

/// The program's locale while it lives.
class GlobalLocale {
public:
    // Sets the new locale and keeps the one it replaces. Copying is disabled below, since each
    // copy would restore the outer locale once more.
    explicit GlobalLocale(const std::locale& locale) : outer_(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(outer_); }
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;

private:
    std::locale outer_;
};

/// Matrices of values from 1,000 to 1e7 of either sign, and a few smaller, the extremes of the
/// floats in the first.
std::vector<Matrix> largeValues(int count) {
    Numbers numbers;
    std::vector<Matrix> matrices;
    for (int k = 0; k < count; ++k) {
        Matrix matrix(Size(1 + k % 4, 1 + k % 3));
        for (int i = 0; i < matrix.size().area(); ++i) {
            // Index 1, where there is one, may go down to 0.01; the others start at 1,000, where
            // grouping begins to matter.
            const double magnitude = std::pow(10, numbers.between(i == 1 ? -2 : 3, 7));
            matrix[i] = static_cast<float>(numbers.between(-1, 1) < 0 ? -magnitude : magnitude);
        }
        matrices.push_back(matrix);
    }
    // Needs a `count` of at least 1, as it replaces the first matrix.
    matrices[0] = matrixOf(2, {maxValue<float>(), minValue<float>(), 1234.5f, -1e-40f});
    return matrices;
}

std::string savedText(const Matrix& matrix, const std::locale& locale, int precision) {
    std::ostringstream stream;
    stream.imbue(locale);
    stream.precision(precision);
    EXPECT_TRUE(matrix.save(stream));
    return stream.str();
}

TEST(Matrix, WritesTheCFormAndReadsItBackUnderEveryLocale) {
    const Testing::TempDirectory directory;
    const std::string path = directory.path("m.txt");
    const std::locale locales[] = {groupingLocale('.', ','),  groupingLocale(',', '.'),
                                   groupingLocale(',', ' '),  groupingLocale(',', '\n'),
                                   groupingLocale(',', '\t'), latinSpaceLocale()};
    const std::vector<Matrix> matrices = largeValues(600);
    for (const std::locale& locale : locales) {
        for (size_t k = 0; k < matrices.size(); ++k) {
            const Matrix& matrix = matrices[k];
            // Nine digits read back exactly.
            const std::string text = savedText(matrix, locale, 9);
            // The locale must leave no trace in the text: no separators, and a point whatever the
            // locale uses. Reading below happens under the same locale, which must not mistake
            // that point for a separator.
            ASSERT_EQ(text, savedText(matrix, std::locale::classic(), 9));
            std::istringstream stream(text);
            stream.imbue(locale);
            Matrix loaded;
            ASSERT_TRUE(loaded.load(stream)) << text;
            ASSERT_TRUE(isSame(loaded, matrix)) << text;
            // Every tenth matrix goes through a file as well.
            if (k % 10 != 0) {
                continue;
            }

            // A file gets six digits, as under the C locale; a save costs more than a stream.
            const GlobalLocale global(locale);
            ASSERT_TRUE(matrix.save(path));
            const std::string file = Testing::readFile(path);
            ASSERT_EQ(file, savedText(matrix, std::locale::classic(), 6));
            ASSERT_TRUE(loaded.load(path)) << file;
            std::istringstream plain(file);
            // A new stream starts with the global locale, which is the foreign one here, so the
            // classic locale has to be set for the comparison.
            plain.imbue(std::locale::classic());
            Matrix expected;
            ASSERT_TRUE(expected.load(plain));
            ASSERT_TRUE(isSame(loaded, expected)) << file;
        }
    }
    // The tagged form alike.
    for (const std::locale& locale : locales) {
        std::stringstream stream;
        stream.imbue(locale);
        stream << matrixOf(2, {1234.5f, -1e6f, 0.25f, 2});
        EXPECT_EQ(stream.str(),
                  "Matrix(Size(2, 2)\n1234.50000 -1000000.00000 \n 0.25000  2.00000 \n)\n");
    }
}

TEST(Matrix, WritesEveryNumberFormatSoThatItLoadsBack) {
    const Matrix extremes = matrixOf(2, {maxValue<float>(), minValue<float>(), 1.5f, 1e-40f});
    // Both flags together ask the stream for hexadecimal floats, which `load` refuses. The writer
    // is therefore expected to use nine significant decimal digits instead, whatever the
    // precision.
    const std::ios::fmtflags hexadecimal = std::ios::fixed | std::ios::scientific;
    // At four digits the largest float, 3.40282347e+38, would round to 3.403e+38, which is no
    // float any more, so 3.402e+38 is expected. At eight digits 3.4028235e+38 still reads back as
    // the largest float and stays.
    const struct {
        std::ios::fmtflags flags;
        int precision;
        const char* text;
    } cases[] = {
        {hexadecimal, 6, "2 2\n3.40282347e+38 -3.40282347e+38 \n1.50000000e+00 9.99994610e-41 \n"},
        {hexadecimal | std::ios::uppercase, 2,
         "2 2\n3.40282347E+38 -3.40282347E+38 \n1.50000000E+00 9.99994610E-41 \n"},
        // Toward zero where the rounding would leave the floats.
        {std::ios::fmtflags(), 4, "2 2\n3.402e+38 -3.402e+38 \n1.5 1e-40 \n"},
        {std::ios::scientific, 3, "2 2\n3.402e+38 -3.402e+38 \n1.500e+00 1.000e-40 \n"},
        {std::ios::scientific | std::ios::showpos, 3,
         "+2 +2\n+3.402e+38 -3.402e+38 \n+1.500e+00 +1.000e-40 \n"},
        // Within them, as written.
        {std::ios::fmtflags(), 8, "2 2\n3.4028235e+38 -3.4028235e+38 \n1.5 9.9999461e-41 \n"},
        {std::ios::scientific, 2, "2 2\n3.40e+38 -3.40e+38 \n1.50e+00 1.00e-40 \n"},
    };
    for (const auto& c : cases) {
        std::stringstream stream;
        stream.setf(c.flags);
        stream.precision(c.precision);
        ASSERT_TRUE(extremes.save(stream));
        EXPECT_EQ(stream.str(), c.text);
        Matrix loaded;
        EXPECT_TRUE(loaded.load(stream)) << c.text;
        // The size is part of the condition, so that a failed load does not lead to an index out
        // of range.
        for (int k = 0; k < 4 && loaded.size() == extremes.size(); ++k) {
            EXPECT_NEAR(loaded[k] / extremes[k], 1, 1e-3) << c.text;
        }
    }
}

TEST(Matrix, ReadsNumbersAsTheStreamsLocaleWritesThem) {
    const std::locale comma = groupingLocale('.', ',');
    const std::locale dot = groupingLocale(',', '.');
    const std::locale blank = groupingLocale(',', ' ');
    const std::locale newline = groupingLocale(',', '\n');
    const std::locale tab = groupingLocale(',', '\t');
    const std::locale latin = latinSpaceLocale();
    // The locales are held by reference and must outlive the table, which is why they are named
    // above. Where the point is a comma, 1.234 stays a C number, but 1.234.567 cannot be one and
    // reads as 1234567. Groups must be of three digits but for the first, so 12,34.5 is refused.
    const struct {
        const std::locale& locale;
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {std::locale::classic(), "1,234.5", std::nullopt},
        {comma, "1,234.5", 1234.5f},
        {comma, "-1,234,567.5", -1234567.5f},
        {comma, "1,234", 1234},
        {comma, "1.5", 1.5f},
        {comma, "12,34.5", std::nullopt},
        {comma, "1,,234", std::nullopt},
        {comma, ",234", std::nullopt},
        {comma, "1,234.5,6", std::nullopt},
        {comma, "1.234,5", std::nullopt},
        {comma, "1..2", std::nullopt},
        {comma, "nan", std::nullopt},
        {dot, "1.234,5", 1234.5f},
        {dot, "1.234.567", 1234567},
        {dot, "1,5", 1.5f},
        {dot, "1.5", 1.5f},
        {dot, "1.234", 1.234f},  // the C form's, which reads alike everywhere
        {dot, "1,5e3", 1500},
        {dot, "1..2", std::nullopt},
        {dot, "1,2,3", std::nullopt},
        {dot, "12.34,5", std::nullopt},
        {dot, "0x1p3", std::nullopt},
        {dot, "inf", std::nullopt},
        // Groups split at white space: where the writers put such a character too, they cannot be
        // told from more numbers than the size says; elsewhere they join.
        {blank, "1 000", std::nullopt},
        {blank, "-1 234,5", std::nullopt},
        {newline, "1\n000", std::nullopt},
        {tab, "1\t000", 1000},
        {tab, "-1\t234\t567,5", -1234567.5f},
        {tab, "1\t23", std::nullopt},
        {latin,
         "1\xa0"
         "000",
         1000},
        {latin,
         "-1\xa0"
         "234,5",
         -1234.5f},
    };
    for (const auto& c : cases) {
        // The size promises a single element, so anything left over after it makes the load fail.
        std::istringstream stream(std::string("1 1\n") + c.text + " \n");
        stream.imbue(c.locale);
        Matrix matrix = WIDE;
        EXPECT_EQ(matrix.load(stream), c.value.has_value()) << c.text;
        EXPECT_TRUE(isSame(matrix, c.value ? Matrix(*c.value) : WIDE)) << c.text;
    }
    // Sizes too.
    std::string text = "1,000 1\n";
    // The size 1,000 by 1 is one number with a separator and then the height; a reader that
    // stopped at the comma would never reach these thousand values.
    for (int k = 0; k < 1000; ++k) {
        text += "1,000.5 ";
    }
    std::istringstream stream(text);
    stream.imbue(comma);
    Matrix matrix;
    ASSERT_TRUE(matrix.load(stream));
    EXPECT_EQ(matrix.size(), Size(1000, 1));
    EXPECT_EQ(matrix[999], 1000.5f);

    // A size or a row end grouped at a blank or a line break.
    const struct {
        const std::locale& locale;
        const char* text;
    } split[] = {
        {blank, "1 000 1\n5 \n"},     {blank, "1 1 000\n5 \n"},      {blank, "2 1\n5 1 000 \n"},
        {blank, "2 1\n-1 234 -5 \n"}, {blank, "2 1\n1 234,5 +5 \n"}, {newline, "1\n000 1\n5 \n"},
        {newline, "1 1\n000\n5 \n"},  {newline, "2 1\n5 1\n000 \n"},
    };
    for (const auto& c : split) {
        std::istringstream stream(c.text);
        stream.imbue(c.locale);
        matrix = WIDE;
        EXPECT_FALSE(matrix.load(stream)) << c.text;
        EXPECT_TRUE(isSame(matrix, WIDE)) << c.text;
    }

    // In the tagged form, where every element written has a point, groups up to one with the
    // locale's point are one number.
    const struct {
        const std::locale& locale;
        const char* text;
        std::optional<Matrix> matrix;
    } tagged[] = {
        {blank, "Matrix(Size(2, 1)\n1 000,00000 -1 234 567,50000 \n)\n",
         matrixOf(2, {1000, -1234567.5f})},
        {newline, "Matrix(Size(1, 1)\n1\n000,00000 \n)\n", Matrix(1000.f)},
        {blank, "Matrix(Size(3, 1)\n 1.50000 1 234 \n)\n", matrixOf(3, {1.5f, 1, 234})},
        {blank, "Matrix(Size(3, 1)\n1 234 5 \n)\n", matrixOf(3, {1, 234, 5})},
        {blank, "Matrix(Size(1, 1)\n1 234 \n)\n", std::nullopt},
    };
    // With three columns, 1 234 5 has no comma to end a group, so it is three numbers. With one
    // column, 1 234 leaves 234 where the closing bracket belongs, and the read fails without
    // touching the matrix.
    for (const auto& c : tagged) {
        std::istringstream stream(c.text);
        stream.imbue(c.locale);
        matrix = WIDE;
        if (c.matrix) {
            stream >> matrix;
        } else {
            EXPECT_ASSERTION(stream >> matrix, "cannot read");
        }
        EXPECT_TRUE(isSame(matrix, c.matrix.value_or(WIDE))) << c.text;
    }
}

TEST(Matrix, ReadsBackWhatItWritesWhateverTheStreamsFormat) {
    // Eleven columns, because 11 is written as b in hexadecimal and would not read back as a
    // decimal size.
    const Matrix matrix = matrixOf(11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10.5f});
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and fit the
        // table.
        void (*apply)(std::ios& stream);
    } formats[] = {
        {"fill",
         [](std::ios& stream) {
             stream.width(10);
             stream.fill('*');
         }},
        {"width", [](std::ios& stream) { stream.width(10); }},
        {"internal",
         [](std::ios& stream) {
             stream.width(6);
             stream.setf(std::ios::internal);
         }},
        {"hexadecimal", [](std::ios& stream) { stream.setf(std::ios::hex, std::ios::basefield); }},
        {"grouped", [](std::ios& stream) { stream.imbue(groupingLocale('.', ',')); }},
    };
    for (const auto& format : formats) {
        for (const bool tagged : {false, true}) {
            std::stringstream stream;
            // Set before each format, so that the numbers carry a plus sign, which internal
            // padding would tear away from its digits.
            stream.setf(std::ios::showpos);
            format.apply(stream);
            Matrix loaded;
            if (tagged) {
                stream << matrix;
                const std::locale locale = stream.getloc();
                EXPECT_NO_THROW(stream >> loaded) << format.name;
                // The reader may switch the locale for its own use but has to hand the stream back
                // with the one it found.
                EXPECT_TRUE(stream.getloc() == locale) << format.name;
            } else {
                ASSERT_TRUE(matrix.save(stream));
                EXPECT_TRUE(loaded.load(stream)) << format.name;
            }
            EXPECT_TRUE(isNear(loaded, matrix))
                << format.name << " " << tagged << " " << stream.str();
        }
    }
}

TEST(Matrix, WritesAndReadsTheTaggedSizeInDecimalWhateverTheStreamsBase) {
    // Ten columns tell the bases apart: 10 is a in hexadecimal and 12 in octal, and the digits 10
    // read as hexadecimal would give 16.
    const Matrix matrix = matrixOf(10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9.5f});
    const std::string decimal = toStr(matrix);
    ASSERT_EQ(decimal.substr(0, 19), "Matrix(Size(10, 1)\n");
    const struct {
        const char* name;
        std::ios::fmtflags flags;
    } bases[] = {
        {"hexadecimal", std::ios::hex},
        {"octal", std::ios::oct},
        {"hexadecimal with its base", std::ios::hex | std::ios::showbase},
    };
    for (const auto& base : bases) {
        std::ostringstream written;
        written.setf(base.flags, std::ios::basefield | std::ios::showbase);
        written << matrix;
        EXPECT_EQ(written.str(), decimal) << base.name;

        std::istringstream read(decimal);
        read.setf(base.flags, std::ios::basefield | std::ios::showbase);
        Matrix loaded;
        EXPECT_NO_THROW(read >> loaded) << base.name;
        EXPECT_TRUE(isSame(loaded, fromStr<Matrix>(decimal))) << base.name;
        // The base that the caller set must be in force again after the read.
        EXPECT_EQ(read.flags() & std::ios::basefield, base.flags & std::ios::basefield)
            << base.name;
    }
}

TEST(Matrix, AFailedSaveKeepsTheOldFile) {
    const Testing::TempDirectory directory;
    const std::string path = directory.path("m.txt");
    ASSERT_TRUE(WIDE.save(path));
    Matrix large;
    large.makeIdentity(20);
    {
        // The identity takes two characters for each of its 400 elements, so the write breaks off
        // long before its end. The limit ends with the block, before the old file is read again.
        const Testing::FileSizeLimit limit(64);
        EXPECT_FALSE(large.save(path));
    }
    Matrix matrix;
    EXPECT_TRUE(matrix.load(path));
    EXPECT_TRUE(isNear(matrix, WIDE));
}

TEST(Matrix, SavesIntoAPipeThroughItsDescriptor) {
    std::ostringstream expected;
    ASSERT_TRUE(WIDE.save(expected));
    Testing::PipeReader pipe;
    // A pipe can be neither rewound nor exchanged for a finished file as a regular one can, so the
    // text has to go straight into it, the same as into a stream.
    EXPECT_TRUE(WIDE.save(pipe.path()));
    EXPECT_EQ(pipe.received(), expected.str());
}

}  // namespace
}  // namespace ZR
