#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ZR_Finite.h"
#include "ZR_Matrix.h"

namespace ZR {
namespace {

constexpr float MIN_PIVOT = 1e-5f;
constexpr const char* NO_MATRIX = "matrix doesn't exist";
constexpr const char* DIFFERENT_SIZES = "matrices of different sizes";
constexpr const char* SAME_OBJECT = "destination and source matrices should be different";
constexpr const char* BAD_ROW = "invalid row index";

bool hasRow(const Matrix& matrix, int index) {
    return index >= 0 && index < matrix.size().height;
}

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
    result.create(Size(n, n));
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            result.row(i)[j] = sumOf(termCount, [&](int k) { return term(i, j, k); });
            result.row(j)[i] = result.row(i)[j];
        }
    }
}

/// Decides by the pivots an elimination would take, so that 2 x 2 matrices pass as larger ones do.
bool invert2x2(const Matrix& input, Matrix& output) {
    const float first = std::abs(input[0]) > MIN_PIVOT ? input[0] : input[2];
    if (!(std::abs(first) > MIN_PIVOT)) {
        return false;
    }
    const float det = input.determinant();
    if (std::abs(det / first) < MIN_PIVOT) {
        return false;
    }
    const float inverse[] = {input[3] / det, -input[1] / det, -input[2] / det, input[0] / det};
    output.create(input.size(), inverse);
    return true;
}

/// For each row, the power of two that brings its largest magnitude into [1, 2), so that the pivots
/// are judged against the magnitude of their own rows. False for a row of zeros, which no inverse
/// has, or a value that is not finite.
bool unitExponents(const Matrix& matrix, std::vector<int>& exponents) {
    const int n = matrix.size().height;
    exponents.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        float largest = 0;
        for (int j = 0; j < n; ++j) {
            const float value = matrix.row(i)[j];
            if (!std::isfinite(value)) {
                return false;
            }
            largest = std::max(largest, std::abs(value));
        }
        if (largest == 0) {
            return false;
        }
        int exponent = 0;
        std::frexp(largest, &exponent);
        exponents[i] = 1 - exponent;
    }
    return true;
}

/// Row i times 2 to the power `exponents[i]`. False where that is not exact: a row whose values
/// span more than floats hold, whose smallest would be lost.
bool scaleRows(Matrix& matrix, const std::vector<int>& exponents) {
    const int n = matrix.size().height;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            float& value = matrix.row(i)[j];
            const float scaled = std::ldexp(value, exponents[i]);
            if (std::ldexp(scaled, -exponents[i]) != value) {
                return false;
            }
            value = scaled;
        }
    }
    return true;
}

/// Column j times 2 to the power `exponents[j]`: exact unless a value leaves the range of floats.

void scaleColumns(Matrix& matrix, const std::vector<int>& exponents) {
    const int n = matrix.size().height;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            matrix.row(i)[j] = std::ldexp(matrix.row(i)[j], exponents[j]);
        }
    }
}

/// Makes the left square of `work` upper triangular. Takes the first usable pivot, not the largest.
bool eliminateForward(Matrix& work) {
    const int n = work.size().height;
    for (int k = 0; k + 1 < n; ++k) {
        int pivot = k;
        while (pivot < n && !(std::abs(work.row(pivot)[k]) > MIN_PIVOT)) {
            ++pivot;
        }
        if (pivot == n) {
            return false;
        }
        Matrix::swapRows(work, k, pivot);
        for (int r = k + 1; r < n; ++r) {
            Matrix::addRow(work, k, r, -work.row(r)[k] / work.row(k)[k]);
        }
    }
    return !(std::abs(work.row(n - 1)[n - 1]) < MIN_PIVOT);
}

void substituteBack(Matrix& work) {
    const int n = work.size().height;
    for (int i = 0; i < n; ++i) {
        Matrix::multiplyRow(work, i, 1 / work.row(i)[i]);
    }
    for (int i = 1; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            Matrix::addRow(work, i, j, -work.row(j)[i]);
        }
    }
}

bool invertByElimination(const Matrix& input, Matrix& output) {
    const int n = input.size().height;
    Matrix work;
    work.makeZero(Size(2 * n, n));
    for (int i = 0; i < n; ++i) {
        std::copy_n(input.row(i), n, work.row(i));
        work.row(i)[n + i] = 1;
    }
    if (!eliminateForward(work)) {
        return false;
    }
    substituteBack(work);
    output.create(input.size());
    for (int i = 0; i < n; ++i) {
        std::copy_n(work.row(i) + n, n, output.row(i));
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

Matrix Matrix::invert() const {
    Matrix result;
    invert(*this, result);
    return result;
}

bool Matrix::invert(const Matrix& inputMatrix, Matrix& output) {
    const Size size = inputMatrix.size();
    if (size == Size()) {
        return false;
    }
    ZR_ASSERT(inputMatrix.size().width == inputMatrix.size().height, "matrix is not square");
    // The inverse of D A, for D the powers of two that scale the rows, is the inverse of A times
    // the inverse of D: it is found for the scaled rows and its columns are scaled back.
    std::vector<int> exponents;
    bool inverted = unitExponents(inputMatrix, exponents);
    if (inverted) {
        // The work is done on a copy, so the output may be the input.
        Matrix scaled(size, inputMatrix.data());
        inverted =
            scaleRows(scaled, exponents) &&
            (size.width == 2 ? invert2x2(scaled, output) : invertByElimination(scaled, output));
    }
    if (inverted) {
        scaleColumns(output, exponents);
        inverted = detail::allFinite(output.data(), size.area());
    }
    if (!inverted) {
        output.makeZero(size);
    }
    return inverted;
}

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

void Matrix::deleteRows(int rowBegin, int rowEnd) {
    ZR_ASSERT(rowBegin <= rowEnd, "rowBegin > rowEnd");
    ZR_ASSERT_AS(rowEnd < size_.height, "rowEnd < (int) size_.height", "");
    ZR_ASSERT_GE(rowBegin, 0);
    std::copy(row(rowEnd + 1), row(size_.height), row(rowBegin));
    size_.height -= rowEnd - rowBegin + 1;
}

void Matrix::deleteColumns(int colBegin, int colEnd) {
    ZR_ASSERT(colBegin <= colEnd, "");
    ZR_ASSERT_AS(colEnd < size_.width, "colEnd < (int)size_.width", "");
    ZR_ASSERT_GE(colBegin, 0);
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

Matrix& Matrix::operator/=(float divisor) {
    return *this *= 1 / divisor;
}

Matrix& Matrix::operator*=(const Matrix& matrix) {
    return *this = *this * matrix;
}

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

void XTX(const Matrix& matrix1, Matrix& matrixRes) {
    ZR_ASSERT(!matrix1.isEmpty(), NO_MATRIX);
    ZR_ASSERT(&matrix1 != &matrixRes, SAME_OBJECT);
    makeSymmetric(matrixRes, matrix1.size().width, matrix1.size().height,
                  [&](int i, int j, int k) { return matrix1.row(k)[i] * matrix1.row(k)[j]; });
}

void XXT(const Matrix& matrix1, Matrix& matrixRes) {
    ZR_ASSERT(!matrix1.isEmpty(), NO_MATRIX);
    ZR_ASSERT(&matrix1 != &matrixRes, SAME_OBJECT);
    makeSymmetric(matrixRes, matrix1.size().height, matrix1.size().width,
                  [&](int i, int j, int k) { return matrix1.row(i)[k] * matrix1.row(j)[k]; });
}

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

Matrix transformToCS(const Point3dF& u, const Point3dF& v, const Point3dF& w) {
    const float values[] = {u.x, v.x, w.x, u.y, v.y, w.y, u.z, v.z, w.z};
    return {Size(3, 3), values};
}

Matrix rotation3dX(float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return transformToCS({1, 0, 0}, {0, cosine, sine}, {0, -sine, cosine});
}

Matrix rotation3dY(float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return transformToCS({cosine, 0, sine}, {0, 1, 0}, {-sine, 0, cosine});
}

Matrix rotation3dZ(float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return transformToCS({cosine, sine, 0}, {-sine, cosine, 0}, {0, 0, 1});
}

}  // namespace ZR
