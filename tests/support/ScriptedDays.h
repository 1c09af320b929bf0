// Days of recordings that tests script in simcloud, so that what a test plays,
// lists or downloads does not hang on the date it runs. A test reads its
// "now" once (nowMs), takes the day it needs from it (dayOf), and scripts
// that day for its device (scriptPlainDay) before it asks for it.
#ifndef TESTS_SUPPORT_SCRIPTEDDAYS_H
#define TESTS_SUPPORT_SCRIPTEDDAYS_H

#include "simcloud_media_control.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace scripted {

// Milliseconds since the epoch, from the system clock.
inline long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "yyyy-MM-dd" of the local day `offset` calendar days after the day that
// holds `epochMs` (-1 the day before), whatever the clocks did between.
inline std::string dayOf(long long epochMs, int offset = 0)
{
    const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    local.tm_mday += offset;
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    std::mktime(&local);
    char text[16];
    std::strftime(text, sizeof(text), "%Y-%m-%d", &local);
    return text;
}

// Epoch ms of the local time `clock` ("HH:mm:ss") on `day`; the plain day
// below keeps clear of the hours that clocks skip or repeat.
inline long long at(const std::string& day, const char* clock)
{
    std::tm local {};
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::sscanf(day.c_str(), "%d-%d-%d", &local.tm_year, &local.tm_mon, &local.tm_mday);
    std::sscanf(clock, "%d:%d:%d", &hour, &minute, &second);
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&local)) * 1000;
}

// The plain day, in local time:
//   card   06:00:00-07:00:00, 08:00:00-10:30:00, 14:00:00-14:20:00
//   cloud  06:10:00-06:10:30, 08:15:00-08:45:00, 12:00:00-12:00:40
//   cloud events 06:10:05 motion, 08:20:00 human, 08:30:00 face,
//                12:00:10 call (100100)
// (the cloud's clip at noon lies between the card's runs)
//   card events  06:30:00 motion, 09:00:00 human
inline SimcloudDay plainDay(const std::string& day)
{
    SimcloudDay script;
    script.card = {{at(day, "06:00:00"), at(day, "07:00:00")},
                   {at(day, "08:00:00"), at(day, "10:30:00")},
                   {at(day, "14:00:00"), at(day, "14:20:00")}};
    script.cloud = {{at(day, "06:10:00"), at(day, "06:10:30")},
                    {at(day, "08:15:00"), at(day, "08:45:00")},
                    {at(day, "12:00:00"), at(day, "12:00:40")}};
    auto event = [&day](bool cloud, int type, const char* clock) {
        SimcloudDayEvent e;
        e.cloud = cloud;
        e.type = type;
        e.timeMs = at(day, clock);
        return e;
    };
    script.events = {event(true, 100000, "06:10:05"),  event(true, 100001, "08:20:00"),
                     event(true, 100002, "08:30:00"),  event(true, 100100, "12:00:10"),
                     event(false, 100000, "06:30:00"), event(false, 100001, "09:00:00")};
    return script;
}

// Scripts the plain day `day` for `deviceId`; false when simcloud refused it.
inline bool scriptPlainDay(const std::string& deviceId, const std::string& day)
{
    return simcloud_media_script_day(deviceId, day, plainDay(day));
}

} // namespace scripted

#endif // TESTS_SUPPORT_SCRIPTEDDAYS_H
