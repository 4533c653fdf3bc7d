#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>

#include "ZR_Assert.h"
#include "ZR_BasePoint.h"
#include "ZR_BaseSize.h"

namespace ZR {

/// A small dense float matrix, stored row by row. Its size is (columns, rows); points are columns.
/// Copies are deep, and every sum is accumulated in float in ascending order, but for the inverse,
/// which is found in double.
class Matrix {
public:
    Matrix() = default;
    explicit Matrix(const Size& size) { create(size); }
    Matrix(const Size& size, const float* values) { create(size, values); }
    explicit Matrix(const PointF& point) { create(point); }
    explicit Matrix(const Point3dF& point) { create(point); }
    explicit Matrix(float value) { create(value); }
    Matrix(const Matrix& matrix) { create(matrix); }

    Matrix& operator=(const PointF& point);
    Matrix& operator=(const Point3dF& point);
    Matrix& operator=(float value);
    Matrix& operator=(const Matrix& matrix);

    /// New, uninitialised storage, unless the size is already this one. Asserts on a negative side
    /// and on more than `INT_MAX` bytes.
    void create(const Size& size);
    void create(const Size& size, const float* values);
    void create(const PointF& point);
    void create(const Point3dF& point);
    void create(float value);
    /// Asserts when a matrix that is not empty is copied onto itself.
    void create(const Matrix& matrix);
    void reset();

    Matrix& makeZero(const Size& size);
    Matrix& makeZero(int n);
    Matrix& makeIdentity(int n);
    void fill(float value);
    void zero();

    Size size() const { return size_; }
    /// True without storage; a matrix created as 3 x 0 is not empty.
    bool isEmpty() const { return !data_; }
    /// The diagonal must be exactly 1, the rest within 1e-10 of 0.
    bool isIdentity(int n) const;

    /// Element `k` in row-major order.
    const float& operator[](int k) const {
        ZR_ASSERT(k < size_.area(), "index is out of range");
        ZR_ASSERT(k >= 0, "index is out of range");
        return data_[k];
    }
    float& operator[](int k) { return const_cast<float&>(std::as_const(*this)[k]); }

    // Unchecked access.
    float* data() { return data_.get(); }
    const float* data() const { return data_.get(); }
    float* row(int index) { return data() + index * size_.width; }
    const float* row(int index) const { return data() + index * size_.width; }

    /// From a row or a column of two or three elements.
    operator PointF() const;
    operator Point3dF() const;

    /// The plain form: the width and the height, then the rows. A file gets six digits, and `load`
    /// reads it back, an empty matrix and values below FLT_MIN included. A file that cannot be
    /// written gives false, and is written as `writeFileWhole` says; a value that is not finite
    /// gives false and leaves the file alone. Numbers take the stream's precision and notation,
    /// but the form of the C locale whatever the locale of the stream or of the program: no digit
    /// groups, and a point. These texts are stored and read by other programs, under other
    /// locales, and a grouped form cannot always be told from that one: where a point groups
    /// digits, "1.234" is 1234 there and 1.234 everywhere else. What is written always loads: a
    /// hexadecimal float is written in scientific notation with nine significant digits, and a
    /// value that the stream's precision would round beyond the largest float (FLT_MAX at four
    /// digits is 3.403e+38) is rounded toward zero at that precision instead (3.402e+38). A field
    /// width left on the stream pads the width, before its sign, with the stream's fill where that
    /// is white space and with blanks otherwise.
    bool save(std::ostream& stream) const;
    bool save(const std::string& path) const;
    /// False on bad input, and the matrix stays as it was. Reads the C locale's form under every
    /// locale; a number that is not in it is read as the stream's locale writes numbers, with its
    /// decimal point and digit groups, as texts saved under such a locale before have them, but
    /// for a whole number grouped by points, such as "1.234", which is the C form's. Where the
    /// locale separates groups by white space, a tab or another that the writers never write
    /// joins the groups; a blank or a line break where the writers put none, or more than white
    /// space after the last number of a row on its line, make the text refused, for its numbers
    /// then cannot be told from more numbers of the C form. Not "nan", "inf" or a hexadecimal
    /// float; a value that rounds to the largest float, such as "3.40282347e+38", is that float.
    bool load(std::istream& stream);
    bool load(const std::string& path);

    Matrix transpose() const;
    /// Zeros for a singular matrix.
    Matrix invert() const;
    /// For 2 x 2 and 3 x 3 only.
    float determinant() const;

    /// Both ends are included.
    void deleteRows(int rowBegin, int rowEnd);
    void deleteColumns(int colBegin, int colEnd);

    Matrix& operator+=(const Matrix& matrix);
    Matrix& operator-=(const Matrix& matrix);
    Matrix& operator*=(float factor);
    /// Multiplies by the reciprocal.
    Matrix& operator/=(float divisor);
    Matrix& operator*=(const Matrix& matrix);

    /// Adds `k` times row `from` to row `to`.
    static void addRow(Matrix& matrix, int from, int to, float k);
    static void swapRows(Matrix& matrix, int row1, int row2);
    static void multiplyRow(Matrix& matrix, int index, float k);

    /// False, with zeros in `output`, for a value that is not finite, for a singular matrix and for
    /// an inverse beyond the range of floats; false, with `output` untouched, for an input without
    /// elements. Rows and columns are first scaled by powers of two to a largest magnitude near 1,
    /// so neither the decision nor the accuracy depends on their scale: a matrix is singular here
    /// when that scaled form has a condition number (1-norm) above 1e10, where the inverse could
    /// no longer be found to about 1e-5 of its largest entry. The work is done in double. The two
    /// may be one object.
    static bool invert(const Matrix& inputMatrix, Matrix& output);

private:
    Size size_;
    std::unique_ptr<float[]> data_;
};

Matrix operator+(const Matrix& matrix1, const Matrix& matrix2);
Matrix operator-(const Matrix& matrix1, const Matrix& matrix2);
Matrix operator*(const Matrix& matrix, float factor);
Matrix operator*(float factor, const Matrix& matrix);
Matrix operator/(const Matrix& matrix, float divisor);
Matrix operator*(const Matrix& matrix1, const Matrix& matrix2);

// In these four `matrixRes` must be another object than the inputs.

void multiply(const Matrix& matrix1, const Matrix& matrix2, Matrix& matrixRes);
/// The transpose times the matrix.
void XTX(const Matrix& matrix1, Matrix& matrixRes);
/// The matrix times its transpose.
void XXT(const Matrix& matrix1, Matrix& matrixRes);
/// `XXT` of `matrixTranspose` with its columns weighted by the column `weight`.
void XTXW(const Matrix& matrixTranspose, const Matrix& weight, Matrix& matrixRes);

// Angles are in radians. Every rotation has its positive sine below the diagonal, so `rotation3dY`
// is the transpose of the usual right-handed form.

Matrix rotationMatrix2d(float angle);
Matrix mirrorOY();
/// The matrix whose columns are the three vectors.
Matrix transformToCS(const Point3dF& u, const Point3dF& v, const Point3dF& w);
Matrix rotation3dX(float angle);
Matrix rotation3dY(float angle);
Matrix rotation3dZ(float angle);

}  // namespace ZR

namespace std {

/// The tagged form, with five decimals; that format stays set on the stream once an element is
/// written. In the C locale's form, its size in decimal, and padded, as `ZR::Matrix::save` writes;
/// a field width left on the stream is used up and pads nothing, for the reader takes "Matrix(" at
/// the very start.
ostream& operator<<(ostream& stream, const ZR::Matrix& matrix);
/// Asserts on anything but the tagged form. Reads its numbers as `ZR::Matrix::load` does, but
/// where the locale separates digit groups by a blank or a line break: there a whole number
/// followed by groups up to one with the locale's point is one number, as every element written
/// has a point, and the closing line checks the count. Reads the size in decimal whatever the
/// stream's base, and in the C locale's form where the stream's locale groups digits by commas,
/// whose comma would run on into the size's own.
istream& operator>>(istream& stream, ZR::Matrix& matrix);

}  // namespace std
