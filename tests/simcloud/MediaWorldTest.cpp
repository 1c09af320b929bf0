// The media side serves the world's devices: their names, camera counts and
// rates, and streams only while the device is online.
#include "simcloud_control.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the first match in the order simcloud_device_ids() lists them. When no device has the
// status the result is an empty string, so a caller has to check it before using it as an id.
std::string firstDeviceWithStatus(int status)
{
    for (const std::string& id : simcloud_device_ids())
        if (simcloud_device_state(id).status == status)
            return id;
    return std::string();
}

} // namespace

TEST(MediaWorld, LiveStreamsFollowTheDeviceStatus)
{
    simcloud_load_demo_world();
    const std::string id = firstDeviceWithStatus(EN_ZJ_DEVICE_STATUS_ONLINE);
    ASSERT_FALSE(id.empty());

    // A stream opened is a nonzero handle and a refusal is 0. This first open shows that the
    // device can stream at all, so the refusals below can be put down to its status.
    const uint64_t online = ZJ_CreatLiveStream(id.c_str(), 0, 0, 1);
    EXPECT_NE(online, 0u);
    ZJ_StopStream(online);

    // The setters are asserted, since a status that failed to change would make the stream check
    // after it meaningless.
    ASSERT_TRUE(simcloud_set_device_sleeping(id));
    EXPECT_EQ(ZJ_CreatLiveStream(id.c_str(), 0, 0, 1), 0u);
    ASSERT_TRUE(simcloud_set_device_offline(id));
    EXPECT_EQ(ZJ_CreatLiveStream(id.c_str(), 0, 0, 1), 0u);

    ASSERT_TRUE(simcloud_set_device_online(id));
    const uint64_t again = ZJ_CreatLiveStream(id.c_str(), 0, 0, 1);
    EXPECT_NE(again, 0u);
    ZJ_StopStream(again);
}

TEST(MediaWorld, CamerasOfAMultiCameraDeviceAreServed)
{
    simcloud_load_demo_world();
    for (const std::string& id : simcloud_device_ids()) {
        SimcloudMediaProfile media;
        ASSERT_TRUE(simcloud_device_media(id, &media));
        if (media.cameraCount < 2 || simcloud_device_state(id).status != EN_ZJ_DEVICE_STATUS_ONLINE)
            continue;
        // Camera indexes start at 0, so the last camera is cameraCount - 1: index 1 on a device
        // with two.
        const uint64_t second = ZJ_CreatLiveStream(id.c_str(), 0, media.cameraCount - 1, 1);
        EXPECT_NE(second, 0u) << id;
        ZJ_StopStream(second);
        return;
    }
    // Reached only when the loop found no suitable device; the first one found ends the test by
    // returning.
    GTEST_SKIP() << "the world has no online device with two cameras";
}
