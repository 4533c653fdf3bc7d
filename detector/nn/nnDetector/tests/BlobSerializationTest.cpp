/*
 * Checks the three written forms of a Blob: readable text, binary record and generated C++ source.
 * Most reads start from a blob laid over constant memory, so a reader that filled the old memory
 * instead of taking new would crash. Damaged input must end in an assertion or a failed stream,
 * and several tests then check that the blob still holds what it held before.
 */
#include <cmath>
#include <iomanip>

#include "LayerTesting.h"
#include "ZR_Utils.h"

namespace {

using namespace Testing;

/// Writing to it crashes.
const float CONSTANT_TABLE[] = {7, 7};

const std::string TEXT =
    "Blob\nnum= 1\nchannels= 1\nwidth= 2\nheight= 1\nn= 0\n\tc= 0\n"
    "\t\t           1          2.5 \n";

// init() with a pointer makes the blob a view of the table, not a copy; the short record test
// depends on this when it compares data() with the table.
Blob overConstantTable() {
    Blob blob;
    blob.init(1, 1, 1, 2, CONSTANT_TABLE);
    return blob;
}

Blob fromText(const std::string& text) {
    Blob blob = overConstantTable();
    std::istringstream(text) >> blob;
    return blob;
}

// Returns false when the record ended too early. A bad shape asserts instead.
bool readInto(Blob& blob, const std::string& record) {
    std::istringstream stream(record);
    ZR::ArchiveI archive(stream);
    archive& blob;
    return !stream.fail();
}

// The stream is a parameter so that a caller can set the precision of the literals beforehand.
std::string blobSource(const Blob& blob, std::ostringstream source = {}) {
    blob.saveToCpp(source, "b");
    return source.str();
}

TEST(BlobSerialization, TextFormReadsBackIntoNewMemory) {
    const Blob small = makeBlob(1, 1, 1, 2, {1, 2.5});
    EXPECT_EQ(ZR::toStr(small), TEXT);
    EXPECT_BLOB(fromText(TEXT), small);
    EXPECT_BLOB(fromText(ZR::toStr(randomBlob(2, 3, 4, 5))), randomBlob(2, 3, 4, 5));
}

TEST(BlobSerialization, TextReaderRefusesDamage) {
    // The first row shows that leading blanks are not skipped. In the last, the shape is
    // acceptable but promises far more values than the text holds.
    const char* const cases[][3] = {{"Blob", " Blob", "cannot read \"Blob\" from \" Blo\""},
                                    {"\nn= 0", "\nn= 1", "1 != 0"},
                                    {"c= 0", "c= 2", "2 != 0"},
                                    {"width= 2", "width= -2", "bad blob shape"},
                                    {"width= 2", "width= 400000000", "cannot read 400000000"}};
    for (const auto& damage : cases) {
        EXPECT_ASSERTION(fromText(ZR::replaceString(TEXT, damage[0], damage[1])), damage[2]);
    }
    // Cut short, or damaged in a value: the blob keeps what it held.
    for (const std::string& text :
         {TEXT.substr(0, TEXT.size() - 6), ZR::replaceString(TEXT, "2.5", "x")}) {
        // Cutting six characters removes the whole second value, and the other text has an x in
        // its place, so just one of two values can be read.
        Blob blob = makeBlob(1, 1, 1, 2, {3, 4});
        std::istringstream stream(text);
        EXPECT_ASSERTION(stream >> blob, "cannot read 2 values") << text;
        EXPECT_BLOB(blob, makeBlob(1, 1, 1, 2, {3, 4}));
    }
}

TEST(BlobSerialization, RecordReadsIntoNewMemoryAndDropsTinyValues) {
    Blob blob = overConstantTable();
    EXPECT_TRUE(readInto(blob, raw(1, 1, 2, 1, -5e-11f, 1e-9f)));
    // Blob equality compares bytes, so -5e-11 must have become plain 0, not -0, while 1e-9 is
    // kept.
    EXPECT_TRUE(blob == makeBlob(1, 1, 2, 1, {0, 1e-9f}));

    const Blob large = randomBlob(1, 3, 150, 100);
    EXPECT_TRUE(readInto(blob, recordOf(PReluLayer("x", large))));
    EXPECT_BLOB(blob, large);
}

TEST(BlobSerialization, ShortRecordFailsTheStreamAndLeavesTheBlob) {
    Blob blob = overConstantTable();
    EXPECT_FALSE(readInto(blob, raw(1, 1, 1)));
    EXPECT_FALSE(readInto(blob, raw(1, 1, 20000, 20000, 1.0f)));
    // -1 times -1 is 1, which matches the single value given, so the sign of each side has to be
    // checked and not just the product.
    EXPECT_ASSERTION(readInto(blob, raw(1, 1, -1, -1, 1.0f)), "bad blob shape");
    EXPECT_EQ(blob.data(), CONSTANT_TABLE);
}

TEST(BlobSerialization, SourceHoldsTenFloatLiteralsALine) {
    EXPECT_EQ(blobSource(makeBlob(1, 1, 1, 11, {0.5, 2, 0, -3, 1e-7f, 1234567, 7, 8, 9, 10, 11})),
              "Blob& b()\n{\n"
              "    // num = 1\n    // channels = 1\n    // width = 11\n    // height = 1\n"
              "    static const float b_data[] = \n    {\n"
              "       0.5f, 2.f, 0.f, -3.f, 1e-07f, 1.23457e+06f, 7.f, 8.f, 9.f, 10.f, \n"
              "       11.f\n    };\n"
              "    static Blob blob;\n    blob.init(1, 1, 1, 11, b_data);\n"
              "    return blob;\n}\n\n");
}

TEST(BlobSerialization, SourceIsValidCodeOrRefused) {
    std::ostringstream precise;
    precise << std::setprecision(9);
    EXPECT_CONTAINS(blobSource(makeBlob(1, 1, 1, 2, {1234567, 1.0000001f}), std::move(precise)),
                    "1234567.f, 1.00000012f\n");
    // An empty blob still gets one element, since C++ has no arrays of length zero.
    EXPECT_CONTAINS(blobSource(Blob()), "{\n       0.f\n    };");
    EXPECT_ASSERTION(blobSource(makeBlob(1, 1, 1, 1, {INFINITY})), "no literal for inf");
}

}  // namespace
