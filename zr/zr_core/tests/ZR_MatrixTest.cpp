#include "ZR_Matrix.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "TestFiles.h"
#include "TestLog.h"
#include "ZR_Math.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

Matrix matrixOf(int columns, const std::vector<float>& values) {
    return {Size(columns, static_cast<int>(values.size()) / columns), values.data()};
}

testing::AssertionResult isNear(const Matrix& actual, const Matrix& expected) {
    const auto close = [](float a, float b) { return std::abs(a - b) < 1e-5f; };
    if (actual.size() != expected.size() ||
        !std::equal(actual.data(), actual.data() + actual.size().area(), expected.data(), close)) {
        return testing::AssertionFailure() << toStr(actual) << "is not " << toStr(expected);
    }
    return testing::AssertionSuccess();
}

const Matrix WIDE = matrixOf(3, {1, 2.5f, 3, 4, 5, 6});

TEST(Matrix, StorageFollowsItsSize) {
    Matrix matrix(Size(0, 0));
    EXPECT_TRUE(matrix.isEmpty());
    EXPECT_FALSE(Matrix(Size(3, 0)).isEmpty());
    EXPECT_TRUE(matrix.makeIdentity(2).isIdentity(2));
    matrix.create(Size(2, 2));
    EXPECT_TRUE(matrix.isIdentity(2));
    matrix[3] = std::nextafter(1.f, 2.f);
    EXPECT_FALSE(matrix.isIdentity(2));
    matrix.makeIdentity(2)[1] = NAN;
    EXPECT_FALSE(matrix.isIdentity(2));

    EXPECT_ASSERTION(matrix.create(matrix), "this == &matrix");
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
    EXPECT_EQ(Testing::readFile(path), "3 2\n1 2.5 3 \n4 5 6 \n");
    EXPECT_FALSE(WIDE.save(Testing::FULL_DISK));

    Matrix matrix;
    EXPECT_TRUE(matrix.load(path));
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
    stream >> first >> second;
    EXPECT_EQ(PointF(first), PointF(1, -2));
    EXPECT_TRUE(isNear(second, WIDE));

    for (const Size& size : {Size(0, 70000), Size(70000, 0)}) {
        const Matrix read = fromStr<Matrix>(toStr(Matrix(size)));
        EXPECT_EQ(read.size(), size);
        EXPECT_FALSE(read.isEmpty());
        EXPECT_EQ(read.transpose().size(), Size(size.height, size.width));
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
        EXPECT_ASSERTION(stream >> matrix, damaged.error);
        EXPECT_TRUE(isNear(matrix, WIDE)) << damaged.text;
    }
}

TEST(MatrixAlgebra, AddsScalesAndMultiplies) {
    Matrix matrix = WIDE + 2 * WIDE - WIDE / 2;
    matrix -= WIDE;
    matrix += WIDE;
    matrix /= 2.5f;
    EXPECT_TRUE(isNear(matrix, WIDE));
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
    XTXW(WIDE, matrixOf(1, {1, 2, 3}), result);
    EXPECT_TRUE(isNear(result, WIDE * matrixOf(3, {1, 0, 0, 0, 2, 0, 0, 0, 3}) * WIDE.transpose()));

    EXPECT_ASSERTION(XTX(result, result), "should be different");
    EXPECT_ASSERTION(XTXW(WIDE, WIDE.transpose(), result), "is is not column");
}

TEST(MatrixAlgebra, InvertsInPlaceAndZeroesTheSingular) {
    for (const Matrix& matrix : {Matrix(4.f), Matrix(1e-6f), matrixOf(2, {1, 2, 3, 4}),
                                 matrixOf(3, {0, 1, 2, 1, 0, 3, 4, -3, 8})}) {
        Matrix inverse = matrix;
        EXPECT_TRUE(Matrix::invert(inverse, inverse));
        EXPECT_TRUE(isNear(matrix * inverse, Matrix().makeIdentity(matrix.size().width)));
    }
    Matrix output;
    for (const Matrix& matrix :
         {Matrix(0.f), matrixOf(2, {1, 2, 2, 4}), matrixOf(3, {0, 1, 2, 0, 3, 4, 0, 5, 6})}) {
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
    const Matrix refused[] = {
        // A pivot below 1e-5 of its row's largest value, at any size and any scale.
        matrixOf(2, {1, 1, 1, 1 + 1e-6f}),
        matrixOf(2, {1e20f, 1e20f, 1e20f, 1e20f}),
        matrixOf(3, {1, 0, 0, 0, 1, 1, 0, 1, 1 + 1e-6f}),
        Matrix(infinity),
        Matrix(nan),
        matrixOf(2, {1, 0, 0, nan}),
        matrixOf(3, {1, 0, 0, 0, infinity, 0, 0, 0, 1}),
        diagonal(4, nan),
        Matrix(1e-40f),                           // its inverse is beyond the largest float
        matrixOf(2, {1e30f, 1e-30f, 0, 1e-30f}),  // scaling its first row would lose 1e-30
    };
    for (const Matrix& matrix : refused) {
        Matrix output = matrix;
        EXPECT_FALSE(Matrix::invert(output, output)) << toStr(matrix);
        EXPECT_EQ(toStr(output), toStr(Matrix().makeZero(matrix.size()))) << toStr(matrix);
    }
}

TEST(MatrixAlgebra, DeletesRowsAndColumnsInRange) {
    Matrix matrix = matrixOf(3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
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
    EXPECT_TRUE(
        isNear(mirrorOY() * rotationMatrix2d(PI / 2) * Matrix(PointF(1, 2)), matrixOf(1, {2, 1})));
    EXPECT_TRUE(isNear(rotation3dX(PI / 2) * point, matrixOf(1, {1, -3, 2})));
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
        EXPECT_NEAR(matrix[k], values[k], std::abs(values[k]) * 1e-5f) << k;
    }
    std::stringstream tagged;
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
    EXPECT_FALSE(matrix.load(directory.write("huge", "1 1 1e39")));

    ASSERT_TRUE(tiny.save(path));
    for (const float bad : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
        const float row[] = {1, bad};
        std::stringstream stream;
        EXPECT_FALSE(Matrix(Size(2, 1), row).save(stream)) << bad;
        EXPECT_EQ(stream.str(), "");
        EXPECT_FALSE(Matrix(Size(2, 1), row).save(path)) << bad;
        ASSERT_TRUE(matrix.load(path));
        EXPECT_EQ(matrix.size(), tiny.size());
    }
}

TEST(Matrix, AFailedSaveKeepsTheOldFile) {
    const Testing::TempDirectory directory;
    const std::string path = directory.path("m.txt");
    ASSERT_TRUE(WIDE.save(path));
    Matrix large;
    large.makeIdentity(20);
    {
        const Testing::FileSizeLimit limit(64);
        EXPECT_FALSE(large.save(path));
    }
    Matrix matrix;
    EXPECT_TRUE(matrix.load(path));
    EXPECT_TRUE(isNear(matrix, WIDE));
}

}  // namespace
}  // namespace ZR
