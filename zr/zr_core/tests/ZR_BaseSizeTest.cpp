/*
 * Checks the text form of Size in both directions: what toStr writes, what fromStr reads back, and
 * which texts it refuses with an assertion.
 */
#include "ZR_BaseSize.h"

#include "TestLog.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

TEST(Size, ReadsItsTextForm) {
    EXPECT_EQ(toStr(BaseSize<float>(1.5f, 24)), "Size(1.5, 24)");
    EXPECT_EQ(fromStr<Size>(toStr(Size(-5, 7))), Size(-5, 7));
    EXPECT_EQ(fromStr<Size>("Size( 320,   240) and more"), Size(320, 240));
}

TEST(Size, RefusesAnyOtherText) {
    // A space is required after the comma and refused before it.
    for (const std::string text : {"Size(320,240)", " Size(1, 2)", "size(1, 2)", "Size(1 , 2)"}) {
        EXPECT_ASSERTION(fromStr<Size>(text), "cannot parse `" + text + "`");
    }
    for (const std::string text : {"", "Size(320, 240", "Size(x, 2)", "Size(99999999999, 2)"}) {
        EXPECT_ASSERTION(fromStr<Size>(text), "cannot parse ``");
    }
}

}  // namespace
}  // namespace ZR
