// Fuzz target over the readers of device detection documents. Built with
// clang's libFuzzer by scripts/test, and with the normal compiler as a test
// that replays the corpus kept beside it.
#include "WJsonUtils.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    win::AlarmProp alarm;
    WJsonUtils::jsonToAlarmProp(text, alarm);

    // What was read must write a document that reads back.
    win::MotionDetectionProp settings;
    if (WJsonUtils::jsonToMotionDetectionProp(text, settings)) {
        win::MotionDetectionProp again;
        if (!WJsonUtils::jsonToMotionDetectionProp(WJsonUtils::getJsonByMotionDetectionProp(settings), again))
            std::abort();
    }

    win::Fence fence;
    if (WJsonUtils::jsonToFenceProp(text, fence)) {
        win::Fence again;
        if (!WJsonUtils::jsonToFenceProp(WJsonUtils::getJsonByFenceProp(fence), again)
            || again.regions.size() != fence.regions.size())
            std::abort();
    }
    return 0;
}
