/*
 * Gathers the reads and commands for a device behind one shared object, reached through
 * getInstance. The device id travels with the call, so one object serves many devices. Reads such
 * as getDeviceInfo answer through their return value. Commands return a bool at the call and take
 * a callback for the outcome, and a few queries, such as getWifiList, work that way too. The data
 * members are two statics: the instance pointer and a mutex.
 */
#ifndef KORVANE_WDEVICECONFIG_H
#define KORVANE_WDEVICECONFIG_H

#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "client_sdk.h"
#include "win_types.h"

// Settings of one device: synchronous reads of the SDK's records and the
// asynchronous setters. Holds no state and takes no lock of its own; any
// thread may call it. The win_* functions of win_device_config.h forward to
// the members of the same meaning.
class WDeviceConfig
{
public:
    // Callers outside the class have to start here, because the constructor is private. Like
    // clear, it is static and so needs no object.
    static WDeviceConfig* getInstance();
    static void clear();

    // The type allows null, so test the result before dereferencing it. A raw pointer also passes
    // no ownership by itself, and the record read belongs to the SDK.
    stru_ZJ_DEVICE_INFO* getDeviceInfo(const std::string& deviceId);
    int getDeviceSdkVersion(const std::string& deviceId);
    int getCameraCount(const std::string& deviceId);
    // The list is the caller's own copy but its elements are raw pointers: copying or destroying
    // the list neither copies nor frees the camera records. A std::list has no index operator, so
    // walk it, or use getCameraInfo to reach a camera by number.
    std::list<stru_ZJ_CAMERA_INFO*> getCameraList(const std::string& deviceId);
    stru_ZJ_CAMERA_INFO* getCameraInfo(const std::string& deviceId, int camera);
    // Returned by value, unlike the pointer from getCameraInfo, so there is no null to signal a
    // missing record.
    win::LensPropInfo getLensPropInfo(const std::string& deviceId, int camera);
    int getCurrentLensId(const std::string& deviceId, int camera);
    int getRingToneDecAbility(const std::string& deviceId);
    // Takes no camera number, so a caller cannot choose whose streams are listed.
    std::vector<stru_ZJ_STREAM_NODE*> getCameraStreamList(const std::string& deviceId);
    stru_ZJ_PTZ_PRESET_INFO* getPtzPresetInfo(const std::string& deviceId);
    stru_ZJ_AI_INFO* getAiInfo(const std::string& deviceId);
    std::list<stru_ZJ_FENCE_NODE*> getFenceList(const std::string& deviceId);
    stru_ZJ_INNER_IOT_INFO* getInnerIotInfo(const std::string& deviceId);
    stru_ZJ_IOT_HUB_INFO* getIotHubInfo(const std::string& deviceId);
    bool checkBoolOldDevice(const std::string& deviceId);
    // A bool has no third value, so a caller cannot tell an unknown mode from a real true or
    // false.
    bool getDeviceRelayWorkMode(const std::string& deviceId);
    int getProtectionMode(const std::string& deviceId);
    std::vector<win::DeviceEventTypeInfo> getDeviceEventInfoList(const std::string& deviceId);
    std::vector<win::SimCardInfo> getDeviceSimInfoList(const std::string& deviceId);

    // For other services: the group holding the device (empty without a
    // record), camera 0's stream count (1 without a record), the built-in IoT
    // property nodes, and whether the device has the AI (face) ability.
    std::string getGroupId(const std::string& deviceId);
    int getCameraStreamCount(const std::string& deviceId);
    std::list<stru_ZJ_IOT_PROP_NODE*> getIotAbilityPropList(const std::string& deviceId);
    bool hasAlAbility(const std::string& deviceId);

    // Here the answer comes through the callback, and the bool is only what is known when the call
    // returns. The references may bind to temporaries that die at the end of the calling
    // expression, so whatever is needed later must be copied during the call.
    bool getZoneAndTime(const std::string& deviceId, const WCallbackInterface<WDeviceZoomCallback>& callback);
    bool getCurNetworkInfo(const std::string& deviceId, const WCallbackInterface<stru_ZJ_NETWORK_INFO*>& callback);
    bool getWifiList(const std::string& deviceId, const WCallbackInterface<WDeviceWifiCallback>& callback);
    // Takes a std::function instead of a WCallbackInterface, so a lambda can be passed directly.
    // Its argument is a WCallback passed by value.
    bool getIotStatus(const std::string& deviceId,
                      const std::function<void(WCallback<WAiIotStatusCallback>)>& function);

    // The int and bool parameters convert into each other silently, so a wrong order still
    // compiles: 3600 passed as flag simply becomes true.
    bool setZoneAndTime(const std::string& deviceId, const std::string& zone, int value1, int value2, bool flag,
                        const std::string& text, int value3, const WCallbackInterface<int>& callback);
    // Has no callback, so the bool is the only result the caller gets. The explicit length lets
    // the data contain zero bytes, and the non-const pointer rules out passing a string literal.
    bool sendCustomData(const std::string& deviceId, char* data, int length);
    bool setWaitSleepTime(const std::string& deviceId, int seconds, const WCallbackInterface<int>& callback);
    bool rebootDevice(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool returnToFactorySettings(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool setDeviceName(const std::string& deviceId, const std::string& name, const WCallbackInterface<int>& callback);
    bool setDeviceCamOsdInfo(const std::string& deviceId, const std::string& text, int value,
                             const WCallbackInterface<int>& callback);
    bool setMicStatus(const std::string& deviceId, int status, const WCallbackInterface<int>& callback);
    bool setCamOpenflag(const std::string& deviceId, int status, const WCallbackInterface<int>& callback);
    bool switchCamFlash(const std::string& deviceId, int status, const WCallbackInterface<int>& callback);
    // The mode is an enum type, so a plain int does not compile here, unlike the status arguments
    // of the setters above.
    bool setCamIRMode(const std::string& deviceId, enum_ZJ_IRMODE mode, const WCallbackInterface<int>& callback);

    bool getCamInversionRotateAbility(const std::string& deviceId);
    // Takes the enum while getCurInversionRotateType and nextRotateType deal in int, so a value
    // from either needs an explicit cast first.
    bool setCamInversionRotateType(const std::string& deviceId, win::CameraRotateType type,
                                   const WCallbackInterface<int>& callback);
    int getCurInversionRotateType(const std::string& deviceId);
    // The caller gives no target type, since a flip depends on the current one; nextRotateType
    // holds that choice. Use setCamInversionRotateType to request a particular type.
    bool inversionCamera(const std::string& deviceId, const WCallbackInterface<int>& callback);
    // The rotate type that a flip from `current` requests.
    static int nextRotateType(bool oldDevice, int current);

    bool setVideoParamStreamId(const std::string& deviceId, int stream, stru_ZJ_VIDEO_PARAM* param,
                               const WCallbackInterface<int>& callback);
    bool setAudioParam(const std::string& deviceId, stru_ZJ_AUDIO_PARAM* param,
                       const WCallbackInterface<int>& callback);
    bool switchCameraLensLenId(const std::string& deviceId, int lensId, const WCallbackInterface<int>& callback);
    bool setDefaultLenId(const std::string& deviceId, int lensId, bool flag, const WCallbackInterface<int>& callback);
    // Keep step and value in order: double converts to int silently, so a step of 0.5 passed in
    // the place of value would arrive as 0.
    bool setLenFocalLength(const std::string& deviceId, int action, win::CtrlLenFocalLengthDir direction, double step,
                           int value, const WCallbackInterface<int>& callback);
    // The compiler cannot catch a, b and c being swapped, as they share one type.
    bool setRecordProp(const std::string& deviceId, bool flag, int a, int b, int c,
                       const WCallbackInterface<int>& callback);
    bool setDeviceRelayWorkMode(const std::string& deviceId, bool open, const WCallbackInterface<int>& callback);
    bool setProtectionCurMode(const std::string& deviceId, int mode, const WCallbackInterface<int>& callback);
    bool setProtectionParam(const std::string& deviceId, const std::string& param,
                            const WCallbackInterface<int>& callback);

    // In the IoT calls a node is named by type and id together. Keep type first: swapped arguments
    // still compile, and with a 32-bit int an id of 5000000000 would be cut to 705032704.
    bool setAIIoTOutputParamWithIOTType(const std::string& deviceId, int type, long long id, const std::string& param,
                                        const WCallbackInterface<int>& callback);
    bool addAIIoTToHubWithIOTType(const std::string& deviceId, int type, long long id,
                                  const WCallbackInterface<int>& callback);
    bool removeAIIoTFromHubWithIOTType(const std::string& deviceId, int type, long long id,
                                       const WCallbackInterface<int>& callback);
    // Takes neither type nor id, so it cannot be narrowed to a single node.
    bool removeAllAIIoTFromHub(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool setIotSwitchStatus(const std::string& deviceId, int type, long long id, bool open,
                            const WCallbackInterface<int>& callback);
    bool setAIIoTOpenFlagInHubWithIOTType(const std::string& deviceId, int type, long long id, bool open,
                                          const WCallbackInterface<int>& callback);
    bool setAIIoTNameInHubWithIOTType(const std::string& deviceId, int type, long long id, const std::string& name,
                                      const WCallbackInterface<int>& callback);
    bool setAIIotProp(const std::string& deviceId, int type, long long id, const std::string& prop,
                      const WCallbackInterface<int>& callback);
    bool ctrlAiIotDevice(const std::string& deviceId, int type, long long id, const std::string& ctrl,
                         const WCallbackInterface<int>& callback);
    bool setAIIoTPropInHubWithIOTType(const std::string& deviceId, int type, long long id, const std::string& prop,
                                      const WCallbackInterface<int>& callback);
    // Has the same parameter list as setAIIoTOpenFlagInHubWithIOTType, so calling one in place of
    // the other compiles without a warning.
    bool setInIoTOpenFlagWithIOTType(const std::string& deviceId, int type, long long id, bool open,
                                     const WCallbackInterface<int>& callback);
    // Keeps the win_ prefix even as a member, so callers must spell it that way.
    bool win_setInIoTPropWithIOTType(const std::string& deviceId, int type, long long id, const std::string& prop,
                                     const WCallbackInterface<int>& callback);

    bool getDeviceChargePackages(const std::string& deviceId, int value1, int value2,
                                 const WCallbackInterface<int>& callback);
    bool playDeviceSoundFile(const std::string& deviceId, const std::string& file,
                             const WCallbackInterface<int>& callback);
    // The callback is typed on int, as for the plain setters, so this signature has no place for
    // the file names themselves.
    bool getDeviceSoundFileList(const std::string& deviceId, int value, const WCallbackInterface<int>& callback);
    bool deleteDeviceSoundFile(const std::string& deviceId, const std::string& file,
                               const WCallbackInterface<int>& callback);
    bool playDeviceAlarmAudio(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool awakeLowPowerDevice(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool setDeviceVolume(const std::string& deviceId, int volume, const WCallbackInterface<int>& callback);
    bool setMaxSessionCount(const std::string& deviceId, int count, const WCallbackInterface<int>& callback);
    bool setAcceptDevCallStatus(const std::string& deviceId, bool accept, const WCallbackInterface<int>& callback);
    // Takes no device id, so a registration cannot be limited to one device here.
    bool registerCustomDataCallback(const WCallbackInterface<WCustomDataCallback>& callback);

private:
    WDeviceConfig() = default;

    // A raw pointer has no destructor, so program exit alone does not delete the object.
    static WDeviceConfig* m_instance;
    // Static, so it can be locked without an object and is shared across devices. A std::mutex is
    // not recursive: code holding it must not call a member that locks it again.
    static std::mutex m_mutex;
};

#endif
