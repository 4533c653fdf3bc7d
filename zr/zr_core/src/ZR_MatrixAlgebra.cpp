/*
 * Implements dense float matrix operations: transposition, inversion, determinants, row and column
 * edits, arithmetic and rotation builders. Much of the arithmetic runs through shared templates,
 * `combine` for elementwise passes, `sumOf` for dot products and `makeSymmetric` for products
 * equal to their own transpose. Inversion is a chain in double: `Matrix::invert` checks the input,
 * `invertFinite` copies it, `equilibrate` scales it, `eliminate` inverts it, and the scaling is
 * undone on the way back to float. A `Size` takes the width first.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "ZR_Finite.h"
#include "ZR_Matrix.h"

namespace ZR {
namespace {

constexpr const char* NO_MATRIX = "matrix doesn't exist";
constexpr const char* DIFFERENT_SIZES = "matrices of different sizes";
constexpr const char* SAME_OBJECT = "destination and source matrices should be different";
constexpr const char* BAD_ROW = "invalid row index";

bool hasRow(const Matrix& matrix, int index) {
    return index >= 0 && index < matrix.size().height;
}

// The target's size alone sets the count, so callers must first make sure that both sizes match.
// `std::transform` may write over its own input, so `a += a` works.
template <typename Operation>
void combine(Matrix& target, const Matrix& other, Operation operation) {
    std::transform(target.data(), target.data() + target.size().area(), other.data(), target.data(),
                   operation);
}

template <typename Term>
float sumOf(int count, Term term) {
    float sum = 0;
    for (int k = 0; k < count; ++k) {
        sum += term(k);
    }
    return sum;
}

/// Element (i, j) and its mirror image both get the sum of `term(i, j, k)` over `termCount` k.
template <typename Term>
void makeSymmetric(Matrix& result, int n, int termCount, Term term) {
    // Resized before any term is read, so no term may read from `result`; the callers assert that
    // source and destination differ.
    result.create(Size(n, n));
    for (int i = 0; i < n; ++i) {
        // Starting at the diagonal halves the work, and copying the mirror element keeps both
        // halves bit for bit equal.
        for (int j = i; j < n; ++j) {
            result.row(i)[j] = sumOf(termCount, [&](int k) { return term(i, j, k); });
            result.row(j)[i] = result.row(i)[j];
        }
    }
}

/// Beyond this 1-norm condition of the equilibrated matrix an inverse is refused: below it the
/// elimination in double leaves the inverse within about 1e-5 of its largest entry at worst;
/// above it lie the matrices that are singular but for rounding.
constexpr double MAX_CONDITION = 1e10;

/// Powers of two that scale a square matrix, exactly, so that the largest magnitude of every row
/// and then of every column lies in [0.5, 1). The inverse of R A C is C^-1 A^-1 R^-1, and it is the
/// equilibrated matrix that is eliminated and judged, so that scaled rows or columns neither cost
/// accuracy nor change the decision.
struct Equilibration {
    // Exponents rather than factors: row i has been multiplied by 2^rows[i], and `columns` works
    // alike.
    std::vector<int> rows;
    std::vector<int> columns;
};

/// Exponent `e` with `magnitude` in [2^(e-1), 2^e), or nothing for 0.
std::optional<int> binaryExponent(double magnitude) {
    if (magnitude == 0) {
        return std::nullopt;
    }
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    return exponent;
}

/// Scales each of the n lines of `values`, whose elements lie `step` apart and whose starts lie
/// `lineStep` apart, by the power of two that brings its largest magnitude into [0.5, 1), and keeps
/// those powers. False for a line of zeros.
bool scaleLines(std::vector<double>& values, int n, int lineStep, int step,
                std::vector<int>& exponents) {
    exponents.assign(n, 0);
    for (int line = 0; line < n; ++line) {
        // Rows start n apart with elements 1 apart; for columns it is the other way round.
        double* const first = values.data() + static_cast<ptrdiff_t>(line) * lineStep;
        double largest = 0;
        for (int k = 0; k < n; ++k) {
            largest = std::max(largest, std::abs(first[k * step]));
        }
        const std::optional<int> exponent = binaryExponent(largest);
        if (!exponent) {
            return false;
        }
        // The sign is turned to cancel the magnitude: a largest value of 12 is 0.75 * 2^4, so the
        // line is multiplied by 2^-4 and 12 becomes 0.75.
        exponents[line] = -*exponent;
        for (int k = 0; k < n; ++k) {
            first[k * step] = std::ldexp(first[k * step], exponents[line]);
        }
    }
    return true;
}

/// Rows, then columns. False for a row or a column of zeros, which no inverse has.
bool equilibrate(std::vector<double>& values, int n, Equilibration& scaling) {
    // The column pass sees rows already scaled below 1, so it can only scale up or leave a column
    // alone. It brings no element to 1, so the largest of each row stays in [0.5, 1) too.
    return scaleLines(values, n, n, 1, scaling.rows) &&
           scaleLines(values, n, 1, n, scaling.columns);
}

// The largest sum of magnitudes down one column: rows {1, -2} and {3, 4} give max(4, 6) = 6.
double norm1(const std::vector<double>& values, int n) {
    double largest = 0;
    for (int j = 0; j < n; ++j) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            sum += std::abs(values[i * n + j]);
        }
        largest = std::max(largest, sum);
    }
    return largest;
}

/// Gauss-Jordan elimination with partial pivoting: `inverse` gets the inverse of the n x n
/// `values`, which are destroyed. False on a pivot of 0.
bool eliminate(std::vector<double>& values, int n, std::vector<double>& inverse) {
    inverse.assign(static_cast<size_t>(n) * n, 0);
    // `inverse` starts as the identity and goes through the same row operations that turn `values`
    // into the identity. For rows {2, 1} and {1, 1} it ends as {1, -1} and {-1, 2}.
    for (int i = 0; i < n; ++i) {
        inverse[i * n + i] = 1;
    }
    const auto swapRows = [&](std::vector<double>& matrix, int a, int b) {
        std::swap_ranges(matrix.begin() + a * n, matrix.begin() + (a + 1) * n,
                         matrix.begin() + b * n);
    };
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int r = k + 1; r < n; ++r) {
            if (std::abs(values[r * n + k]) > std::abs(values[pivot * n + k])) {
                pivot = r;
            }
        }
        if (values[pivot * n + k] == 0) {
            return false;
        }
        if (pivot != k) {
            swapRows(values, k, pivot);
            swapRows(inverse, k, pivot);
        }
        const double reciprocal = 1 / values[k * n + k];
        for (int j = 0; j < n; ++j) {
            values[k * n + j] *= reciprocal;
            inverse[k * n + j] *= reciprocal;
        }
        for (int r = 0; r < n; ++r) {
            // Read before the inner loop, which overwrites this very element when j reaches k.
            const double factor = values[r * n + k];
            // The pivot row's own factor is 1 and would cancel it. Rows above the pivot are
            // cleared as well as those below, so no back substitution follows.
            if (r == k || factor == 0) {
                continue;
            }
            for (int j = 0; j < n; ++j) {
                values[r * n + j] -= factor * values[k * n + j];
                inverse[r * n + j] -= factor * inverse[k * n + j];
            }
        }
    }
    return true;
}

/// The inverse of the finite square `input` into `output`, which may be the same object.
bool invertFinite(const Matrix& input, Matrix& output) {
    const int n = input.size().height;
    // Working on a copy is what allows `output` to be the same object as `input`.
    std::vector<double> values(input.data(), input.data() + input.size().area());
    Equilibration scaling;
    if (!equilibrate(values, n, scaling)) {
        return false;
    }
    // Taken now because `eliminate` destroys `values`.
    const double norm = norm1(values, n);
    std::vector<double> inverse;
    // The negated `<=` refuses a NaN product too.
    if (!eliminate(values, n, inverse) || !(norm * norm1(inverse, n) <= MAX_CONDITION)) {
        return false;
    }
    output.create(input.size());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // With B = R A C the inverse is C B^-1 R, so element (i, j) takes the exponents of
            // column i and row j. For the 1 x 1 matrix {8}, row scaling by 2^-4 gives 0.5, whose
            // inverse 2 times 2^-4 is 0.125.
            const double value =
                std::ldexp(inverse[i * n + j], scaling.columns[i] + scaling.rows[j]);
            // An inverse beyond the range of floats is none.
            if (!(std::abs(value) <= std::numeric_limits<float>::max())) {
                // `output` is partly written by now; `Matrix::invert` resets it through
                // `makeZero`.
                return false;
            }
            output.row(i)[j] = static_cast<float>(value);
        }
    }
    return true;
}

}  // namespace

Matrix Matrix::transpose() const {
    ZR_ASSERT(!isEmpty(), NO_MATRIX);
    Matrix result(Size(size_.height, size_.width));
    if (size_.area() == 0) {
        return result;  // However many rows it has, none holds an element to move.
    }
    for (int i = 0; i < size_.height; ++i) {
        for (int j = 0; j < size_.width; ++j) {
            result.row(j)[i] = row(i)[j];
        }
    }
    return result;
}

// Drops the success flag, so a caller who must tell a failed inversion from a real result needs
// the static overload.
Matrix Matrix::invert() const {
    Matrix result;
    invert(*this, result);
    return result;
}

bool Matrix::invert(const Matrix& inputMatrix, Matrix& output) {
    const Size size = inputMatrix.size();
    // A matrix of the default size leaves `output` untouched, whereas later failures reset it.
    if (size == Size()) {
        return false;
    }
    ZR_ASSERT(inputMatrix.size().width == inputMatrix.size().height, "matrix is not square");
    // Finiteness is tested first because `invertFinite` relies on it: `std::max` in `scaleLines`
    // would pass over a NaN unnoticed.
    const bool inverted =
        detail::allFinite(inputMatrix.data(), size.area()) && invertFinite(inputMatrix, output);
    if (!inverted) {
        output.makeZero(size);
    }
    return inverted;
}

// Elements are indexed row by row, so the 2 x 2 case {1, 2, 3, 4} gives 1 * 4 - 2 * 3 = -2. The 3
// x 3 case expands along the first row, with the minus sign of the middle term folded into its
// bracket.
float Matrix::determinant() const {
    const float* const m = data();
    if (size_ == Size(2, 2)) {
        return m[0] * m[3] - m[1] * m[2];
    }
    if (size_ == Size(3, 3)) {
        return m[1] * (m[5] * m[6] - m[3] * m[8]) + m[0] * (m[4] * m[8] - m[5] * m[7]) +
               m[2] * (m[3] * m[7] - m[4] * m[6]);
    }
    ZR_ASSERT(false, "Not implemented for sizes except 2x2 and 3x3");
}

// Both ends are inclusive: deleting 1 to 2 from 5 rows moves rows 3 and 4 onto 1 and 2 and leaves
// a height of 3.
void Matrix::deleteRows(int rowBegin, int rowEnd) {
    ZR_ASSERT(rowBegin <= rowEnd, "rowBegin > rowEnd");
    ZR_ASSERT_AS(rowEnd < size_.height, "rowEnd < (int) size_.height", "");
    ZR_ASSERT_GE(rowBegin, 0);
    // A forward copy suits this overlap because the destination lies before the source. When
    // `rowEnd` is the last row, nothing is copied.
    std::copy(row(rowEnd + 1), row(size_.height), row(rowBegin));
    size_.height -= rowEnd - rowBegin + 1;
}

// Both ends are inclusive and the rest is packed in place: {1, 2, 3} and {4, 5, 6} without column
// 1 become {1, 3} and {4, 6}.
void Matrix::deleteColumns(int colBegin, int colEnd) {
    ZR_ASSERT(colBegin <= colEnd, "");
    ZR_ASSERT_AS(colEnd < size_.width, "colEnd < (int)size_.width", "");
    ZR_ASSERT_GE(colBegin, 0);
    // The write position never gets ahead of the read position, so no element is lost. The width
    // has to stay as it was until the loops are done.
    float* kept = data();
    for (int i = 0; i < size_.height; ++i) {
        for (int j = 0; j < size_.width; ++j) {
            if (j < colBegin || j > colEnd) {
                *kept++ = row(i)[j];
            }
        }
    }
    size_.width -= colEnd - colBegin + 1;
}

Matrix& Matrix::operator+=(const Matrix& matrix) {
    ZR_ASSERT(!isEmpty(), NO_MATRIX);
    ZR_ASSERT(!matrix.isEmpty(), NO_MATRIX);
    ZR_ASSERT(size() == matrix.size(), DIFFERENT_SIZES);
    combine(*this, matrix, std::plus<float>());
    return *this;
}

Matrix& Matrix::operator-=(const Matrix& matrix) {
    ZR_ASSERT(!isEmpty(), NO_MATRIX);
    ZR_ASSERT(!matrix.isEmpty(), NO_MATRIX);
    ZR_ASSERT(size() == matrix.size(), DIFFERENT_SIZES);
    combine(*this, matrix, std::minus<float>());
    return *this;
}

Matrix& Matrix::operator*=(float factor) {
    ZR_ASSERT(!isEmpty(), NO_MATRIX);
    std::for_each(data(), data() + size_.area(), [factor](float& value) { value *= factor; });
    return *this;
}

// The reciprocal is taken once and multiplied in, so results can differ in the last bits from a
// direct division.
Matrix& Matrix::operator/=(float divisor) {
    return *this *= 1 / divisor;
}

// `multiply` refuses a destination that is also a source, so the product is built separately; `m
// *= m` therefore works.
Matrix& Matrix::operator*=(const Matrix& matrix) {
    return *this = *this * matrix;
}

// With `from` equal to `to`, the row is scaled by 1 + k.
void Matrix::addRow(Matrix& matrix, int from, int to, float k) {
    ZR_ASSERT(from >= 0 && from < (int)matrix.size().height, BAD_ROW);
    ZR_ASSERT(to >= 0 && to < (int)matrix.size().height, BAD_ROW);
    for (int j = 0; j < matrix.size().width; ++j) {
        matrix.row(to)[j] += k * matrix.row(from)[j];
    }
}

void Matrix::swapRows(Matrix& matrix, int row1, int row2) {
    ZR_ASSERT(!matrix.isEmpty(), NO_MATRIX);
    ZR_ASSERT(hasRow(matrix, row1) && hasRow(matrix, row2), BAD_ROW);
    // `std::swap_ranges` needs ranges that do not overlap.
    if (row1 != row2) {
        std::swap_ranges(matrix.row(row1), matrix.row(row1 + 1), matrix.row(row2));
    }
}

void Matrix::multiplyRow(Matrix& matrix, int index, float k) {
    ZR_ASSERT(!matrix.isEmpty(), NO_MATRIX);
    ZR_ASSERT(hasRow(matrix, index), BAD_ROW);
    std::for_each(matrix.row(index), matrix.row(index + 1), [k](float& value) { value *= k; });
}

Matrix operator+(const Matrix& matrix1, const Matrix& matrix2) {
    ZR_ASSERT(!matrix1.isEmpty(), NO_MATRIX);
    ZR_ASSERT(!matrix2.isEmpty(), NO_MATRIX);
    ZR_ASSERT(matrix1.size() == matrix2.size(), DIFFERENT_SIZES);
    Matrix result = matrix1;
    combine(result, matrix2, std::plus<float>());
    return result;
}

Matrix operator-(const Matrix& matrix1, const Matrix& matrix2) {
    ZR_ASSERT(!matrix1.isEmpty(), NO_MATRIX);
    ZR_ASSERT(!matrix2.isEmpty(), NO_MATRIX);
    ZR_ASSERT_EQ(matrix1.size(), matrix2.size());
    Matrix result = matrix1;
    combine(result, matrix2, std::minus<float>());
    return result;
}

Matrix operator*(const Matrix& matrix, float factor) {
    Matrix result = matrix;
    result *= factor;
    return result;
}

Matrix operator*(float factor, const Matrix& matrix) {
    return matrix * factor;
}

Matrix operator/(const Matrix& matrix, float divisor) {
    return matrix * (1 / divisor);
}

Matrix operator*(const Matrix& matrix1, const Matrix& matrix2) {
    Matrix result;
    multiply(matrix1, matrix2, result);
    return result;
}

void multiply(const Matrix& matrix1, const Matrix& matrix2, Matrix& matrixRes) {
    ZR_ASSERT(!matrix1.isEmpty(), NO_MATRIX);
    ZR_ASSERT(!matrix2.isEmpty(), NO_MATRIX);
    ZR_ASSERT_EQ(matrix1.size().width, matrix2.size().height,
                 "the number of columns in A equals the number of rows in B equals m");
    // Resizing and filling the destination would destroy a source that is still being read.
    ZR_ASSERT(&matrix1 != &matrixRes && &matrix2 != &matrixRes, SAME_OBJECT);

    matrixRes.create(Size(matrix2.size().width, matrix1.size().height));
    if (matrixRes.size().area() == 0) {
        return;
    }
    for (int i = 0; i < matrixRes.size().height; ++i) {
        for (int j = 0; j < matrixRes.size().width; ++j) {
            matrixRes.row(i)[j] = sumOf(
                matrix1.size().width, [&](int k) { return matrix1.row(i)[k] * matrix2.row(k)[j]; });
        }
    }
}

// Element (i, j) is the dot product of columns i and j: rows {1, 2} and {3, 4} give {10, 14} and
// {14, 20}.
void XTX(const Matrix& matrix1, Matrix& matrixRes) {
    ZR_ASSERT(!matrix1.isEmpty(), NO_MATRIX);
    ZR_ASSERT(&matrix1 != &matrixRes, SAME_OBJECT);
    makeSymmetric(matrixRes, matrix1.size().width, matrix1.size().height,
                  [&](int i, int j, int k) { return matrix1.row(k)[i] * matrix1.row(k)[j]; });
}

// Here it is rows i and j that are multiplied: the same matrix gives {5, 11} and {11, 25}.
void XXT(const Matrix& matrix1, Matrix& matrixRes) {
    ZR_ASSERT(!matrix1.isEmpty(), NO_MATRIX);
    ZR_ASSERT(&matrix1 != &matrixRes, SAME_OBJECT);
    makeSymmetric(matrixRes, matrix1.size().height, matrix1.size().width,
                  [&](int i, int j, int k) { return matrix1.row(i)[k] * matrix1.row(j)[k]; });
}

// Takes the matrix already transposed, M, and computes M W M^T, where W has the weights on its
// diagonal. Each column of M needs one weight: the single row {1, 2} with weights 3 and 4 gives 1
// * 1 * 3 + 2 * 2 * 4 = 19.
void XTXW(const Matrix& matrixTranspose, const Matrix& weight, Matrix& matrixRes) {
    ZR_ASSERT(!matrixTranspose.isEmpty(), NO_MATRIX);
    ZR_ASSERT(matrixTranspose.size().width == weight.size().height,
              "not accordance matrix and weight matrix");
    ZR_ASSERT(weight.size().width == 1, "is is not column");
    ZR_ASSERT(&matrixTranspose != &matrixRes && &weight != &matrixRes, SAME_OBJECT);
    const auto term = [&](int i, int j, int k) {
        return matrixTranspose.row(i)[k] * matrixTranspose.row(j)[k] * weight.data()[k];
    };
    makeSymmetric(matrixRes, matrixTranspose.size().height, matrixTranspose.size().width, term);
}

// The angle is in radians; applied to a column vector, the result takes (1, 0) to (cosine, sine).
Matrix rotationMatrix2d(float angle) {
    const auto cosine = static_cast<float>(std::cos(double{angle}));
    const auto sine = static_cast<float>(std::sin(double{angle}));
    const float values[] = {cosine, -sine, sine, cosine};
    return {Size(2, 2), values};
}

Matrix mirrorOY() {
    const float values[] = {-1, 0, 0, 1};
    return {Size(2, 2), values};
}

// The three vectors become the columns, so multiplying by (1, 0, 0) gives u, by (0, 1, 0) v and by
// (0, 0, 1) w.
Matrix transformToCS(const Point3dF& u, const Point3dF& v, const Point3dF& w) {
    const float values[] = {u.x, v.x, w.x, u.y, v.y, w.y, u.z, v.z, w.z};
    return {Size(3, 3), values};
}

// A positive angle turns y towards z.
Matrix rotation3dX(float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return transformToCS({1, 0, 0}, {0, cosine, sine}, {0, -sine, cosine});
}

// A positive angle turns x towards z, and z towards -x.
Matrix rotation3dY(float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return transformToCS({cosine, 0, sine}, {0, 1, 0}, {-sine, 0, cosine});
}

// A positive angle turns x towards y, as in `rotationMatrix2d`.
Matrix rotation3dZ(float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return transformToCS({cosine, sine, 0}, {-sine, cosine, 0}, {0, 0, 1});
}

}  // namespace ZR
