#include "DataLayer.h"

void DataLayer::forward() {
    ZR_ASSERT_GE(top_.num(), 1);
    ZR_ASSERT_GE(top_.channels(), 1);
    ZR_ASSERT_GE(top_.width(), 1);
    ZR_ASSERT_GE(top_.height(), 1);
}
