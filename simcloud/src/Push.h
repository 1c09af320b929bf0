#ifndef SIMCLOUD_PUSH_H
#define SIMCLOUD_PUSH_H

#include "Request.h"

#include <optional>
#include <string>

namespace simcloud {

// Deliveries of answers and pushes on the dispatcher thread. The callback is
// looked up when the delivery runs, so one installed in between is used.
// Texts are copied now and handed over as the SDK's own, valid during the
// call only.
// The recognised face of a face event notice: its face (picture) id and the
// person's name, empty for a stranger.
struct EventFace
{
    std::string faceId;
    std::string name;
};

class Push
{
public:
    // Delays (ms) that keep the order the library relies on: an answer
    // before the push it leads to.
    static constexpr int kAnswerMs = 10;
    static constexpr int kFollowMs = 25;

    // The common answer through request (honours its drop/delay fault).
    static void common(const Request& request, unsigned reqId, int result, int delayMs = kAnswerMs);
    // Server status, device status, config-change notice (plain pushes: no
    // request, no fault).
    static void serverStatus(int status, int value, int delayMs);
    // A server status that tells the client's own connection (its drop, its
    // return): the SDK on the client's side tells it, so it comes whatever
    // the network (not while the SDK is stopped).
    static void connectionStatus(int status, int value, int delayMs);
    static void deviceStatus(const std::string& deviceId, int status, int delayMs);
    // Device status with the status the device has when the push runs, so that a
    // change made in between (a test hook, a wake-up) is never overtaken by
    // an older value. Skipped when the device is gone by then.
    static void currentDeviceStatus(const std::string& deviceId, int delayMs);
    static void configChange(const std::string& deviceId, int item, int delayMs);
    // Group status: groups changed (plain push).
    static void groupUpdate(int delayMs);
    // Event notice: a live event notice of a device: a fresh event of that type, at
    // timeMs (epoch ms), with the given id.
    // A face given to it becomes the notice's one recognition entry.
    static void eventNotice(const std::string& deviceId, int eventType, long long timeMs, const std::string& eventId,
                            int delayMs, const std::optional<EventFace>& face = std::nullopt);
};

} // namespace simcloud

#endif // SIMCLOUD_PUSH_H
