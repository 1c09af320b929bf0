// The umbrella header must stand on its own: it is the first include here.
#include "korvane.h"

#include <gtest/gtest.h>

TEST(KorvaneHeader, DeclaresTheCallbackTypes)
{
    WCallbackInterface<int> interface([](WCallback<int>) {});
    EXPECT_EQ(interface.timeout, -1);
    EXPECT_EQ(interface.owner, nullptr);
    EXPECT_TRUE(static_cast<bool>(interface.func));
    EXPECT_TRUE(std::is_empty<WCallbackObject>::value);
}

TEST(KorvaneHeader, DeclaresTheDeviceListAndDetectionTypes)
{
    EXPECT_TRUE(win::DeviceBriefInfo().listed);
    EXPECT_EQ(win::DeviceBriefInfo().status, 0);
    // It owns its settings: one owner only.
    EXPECT_FALSE(std::is_copy_constructible<WMotionDetection>::value);
}
