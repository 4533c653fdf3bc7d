/*
 * Checks a bounded history that is read by age, where 0 is the newest value.
 */
#include "ZR_History.h"

#include "TestLog.h"

namespace ZR {
namespace {

TEST(History, KeepsTheNewestValuesByAge) {
    History<int> history(3);
    for (int value = 1; value <= 5; ++value) {
        history.add(value);
        ASSERT_EQ(history.size(), std::min<uint32_t>(value, 3));
        for (uint32_t age = 0; age < history.size(); ++age) {
            // With room for three, adding 1 to 5 leaves 5, 4 and 3 at the ages 0, 1 and 2.
            EXPECT_EQ(history.element(age), value - static_cast<int>(age));
        }
    }
    history.reset();
    history.add(9);
    EXPECT_EQ(history.element(0), 9);
    EXPECT_ASSERTION(history.element(1), "out of range : 1 >= 1");
}

TEST(History, NeedsStorage) {
    History<float> history(2);
    // A capacity of zero counts as uninitialised, for writing as well as reading.
    history.init(0);
    EXPECT_ASSERTION(history.add(1), "init not called\n");
    EXPECT_ASSERTION(history.element(0), "init not called\n");
}

}  // namespace
}  // namespace ZR
