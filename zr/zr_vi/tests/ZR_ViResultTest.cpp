#include "ZR_ViResult.h"

#include <gtest/gtest.h>

#include "ZR_Utils.h"

namespace ZR {
namespace {

std::string dotRow() {
    std::ostringstream row;
    ViResultState().saveToDot(row);
    return row.str();
}

TEST(ViResult, PrintsEveryKindWithQuotedTexts) {
    ViResult result;
    result.gestures = {"a\"b"};
    result.floats = {1, 0.12345678f};
    result.rects = {{1, 2, 3, 4.5f}};
    result.parameters = {{{"k", "v"}}};
    EXPECT_EQ(toStr(result),
              "ViResult(\n\tgestures=vector[1](\"a\\\"b\")\n\tfloats=vector[2](1, 0.1234568)"
              "\n\trects=vector[1](Rect(1, 2, 3, 4.5))\n\tpoints=vector[0]()"
              "\n\tpoints3d=vector[0]()\n\tparameters=vector[1](map[1](\"k\" = \"v\"))"
              "\n\timages=vector[0]()\n)");
}

TEST(ViResultState, WritesATableOfTheKindsThatAreNotEmpty) {
    const std::string head =
        "<tr><td border=\"1\">ViResultState</td><td align=\"left\" border=\"1\">";
    const std::string table = "<table border=\"0\" cellspacing=\"0\">";
    ViResultState::viResult.reset();
    ViResultState::viResult.images.emplace_back();
    EXPECT_EQ(dotRow(), head + "</td></tr>\n");

    ViResultState::viResult.gestures = {"palm"};
    ViResultState().reset();
    EXPECT_EQ(dotRow(), head + table + "\n  <tr><td border=\"1\">gestures</td><td border=\"1\">" +
                            table + "<tr><td border=\"1\">palm</td></tr></table></td></tr>\n" +
                            "</table></td></tr>\n");
}

}  // namespace
}  // namespace ZR
