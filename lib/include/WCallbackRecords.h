#ifndef KORVANE_WCALLBACKRECORDS_H
#define KORVANE_WCALLBACKRECORDS_H

#include <list>
#include <string>
#include <vector>

#include "client_sdk.h"
#include "win_types.h"

// The payloads of answers and pushes that carry several values. Texts that
// the SDK passes as null arrive empty. A pointer member points into SDK
// memory that is valid only while the receiving function runs: copy what you
// keep. Members whose meaning is the SDK's own are named by position, in the
// order of the SDK callback's arguments.

// Monitors -------------------------------------------------------------------

// The connection to the cloud changed: status 4 means logged in; value 2008
// means the account logged in elsewhere.
struct WSeverStateCallback
{
    enum_ZJ_SERVER_STATUS status = static_cast<enum_ZJ_SERVER_STATUS>(0);
    int value = 0;
};

// A device found by a LAN search.
struct WSearchDeviceCallback
{
    std::string text1;
    std::string text2;
    std::string deviceId;
    std::string text4;
    enum_zj_os_type osType = static_cast<enum_zj_os_type>(0);
    enum_ZJ_DEV_TYPE devType = static_cast<enum_ZJ_DEV_TYPE>(0);
};

// A device's status changed: 1 and 5 online, 3 sleeping, anything else offline.
struct WDeviceStatueCallback
{
    std::string deviceId;
    std::string text;
    enum_ZJ_DEVICE_STATUS status = static_cast<enum_ZJ_DEVICE_STATUS>(0);
    bool flag = false; // never set by the library
};

struct WDeviceConfigChangeCallback
{
    std::string deviceId;
    enum_ZJ_DEVCFG_ITEM item = static_cast<enum_ZJ_DEVCFG_ITEM>(0);
};

struct WEventNoticeCallback
{
    std::string deviceId;
    win::DeviceEventInfo event;
};

struct WCustomDataCallback
{
    unsigned int length = 0;
    std::string deviceId;
    unsigned char* data = nullptr; // SDK memory
};

// Answers of device requests --------------------------------------------------

struct WDeviceZoomCallback
{
    std::string text1;
    int number1 = 0;
    int number2 = 0;
    std::string text2;
    std::string text3;
};

struct WDeviceWifiCallback
{
    unsigned int count = 0;
    stru_ZJ_WIFI_INFO* list = nullptr; // SDK memory, `count` entries
};

struct WAiIotStatusCallback
{
    std::list<void*> statuses; // the SDK's entries, in its order (SDK memory)
    bool failed = false;       // the only sign of a failure: the code is 0
};

// A card counts as present when value1 is not 0 and usable when value4 is 0.
struct WTfCardInfoCallback
{
    unsigned int value1 = 0;
    unsigned int value2 = 0;
    unsigned int value3 = 0;
    int value4 = 0;
};

struct WDevicePackagesInfoCallback
{
    bool cloudPackage = false; // some package has numbers[0] == 2
    std::vector<WPackagesInfo> packages;
};

// The 4G data plan. The two 1s hold also in a failed or timed-out answer.
struct WUserPackagesInfoCallback
{
    int total = 1; // -1 is unlimited
    int remaining = 1;
    int value3 = 0;
    bool platformCard = false;
    bool flag2 = false;
    bool flag3 = false;
    std::string text;
};

struct WDevCheckVersionCallback
{
    unsigned int value = 0;
    std::string text1;
    std::string text2;
};

// A report above 98 is the last one for the device.
struct WDevUpgradeStatusCallback
{
    unsigned int status = 0;
    int progress = 0;
    std::string deviceId;
};

struct WAliveJpgCallback
{
    unsigned int length = 0;
    unsigned char* data = nullptr; // JPEG bytes, SDK memory
};

struct WDeviceIdCallback
{
    std::string deviceId;
    std::string ownerId; // empty: the device is bound to nobody
};

// Answers of account, media and factory requests -----------------------------

struct WTokenCallback
{
    std::string text1; // a new group's id, for group creation
    std::string text2;
};

// Every player receives every report and picks its own by stream id.
struct WMediaPlayStatusCallback
{
    unsigned int streamId = 0;
    enum_ZJ_VOD_TYPE type = static_cast<enum_ZJ_VOD_TYPE>(0);
    int status = 0;
};

// Finished when progress equals total and is above 0.
struct WMediaDownloadCallback
{
    unsigned int progress = 0;
    unsigned int total = 0;
};

struct WProductReportCallback
{
    unsigned int value1 = 0;
    unsigned int value2 = 0;
    unsigned int value3 = 0;
    unsigned int value4 = 0;
    unsigned int value5 = 0;
    unsigned int value6 = 0;
};

struct WProductBurnInfoCallback
{
    std::string text1;
    std::string text2;
};

#endif
