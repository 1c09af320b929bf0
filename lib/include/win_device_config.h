#ifndef KORVANE_WIN_DEVICE_CONFIG_H
#define KORVANE_WIN_DEVICE_CONFIG_H

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"
#include "client_sdk.h"
#include "win_types.h"

// Reading and changing the settings of one device, named by its device id.
//
// Getters without a descriptor are synchronous and read the SDK's cache.
// Record pointers they return (also inside the returned lists) belong to the
// SDK: read them, never free them; only the container is the caller's. Null
// means the SDK holds no such record; numbers fall back to the value given
// below, lists to empty.
//
// Functions with a descriptor are asynchronous: true means the SDK accepted
// the request, and the answer reaches the descriptor's function exactly once
// on an SDK thread (or with code -1001 on a time-out thread). False means the
// SDK refused it; the descriptor stays registered and is answered only by its
// time-out. Camera settings always address camera 0.

// Records ---------------------------------------------------------------------

stru_ZJ_DEVICE_INFO* win_getDeviceInfo(const std::string& deviceId);
// The device firmware's SDK version (e.g. 0x3060001); 0 when unknown.
int win_getDeviceSdkVersion(const std::string& deviceId);
int win_getCameraCount(const std::string& deviceId);
std::list<stru_ZJ_CAMERA_INFO*> win_getCameraList(const std::string& deviceId);
stru_ZJ_CAMERA_INFO* win_getCameraInfo(const std::string& deviceId, int camera);
// All zero and no lenses without a camera record.
win::LensPropInfo win_getLensPropInfo(const std::string& deviceId, int camera);
// -1 without a camera record.
int win_getCurrentLensId(const std::string& deviceId, int camera);
// Bits: 0 PCM, 1 A-law, 2 mu-law; -1 without a camera record.
int win_getRingToneDecAbility(const std::string& deviceId);
std::vector<stru_ZJ_STREAM_NODE*> win_getCameraStreamList(const std::string& deviceId);
stru_ZJ_PTZ_PRESET_INFO* win_getPtzPresetInfo(const std::string& deviceId);
stru_ZJ_AI_INFO* win_getAIInfo(const std::string& deviceId);
std::list<stru_ZJ_FENCE_NODE*> win_getFenceList(const std::string& deviceId);
stru_ZJ_INNER_IOT_INFO* win_getInnerIotInfo(const std::string& deviceId);
stru_ZJ_IOT_HUB_INFO* win_getIotHubInfo(const std::string& deviceId);
bool win_isOldDevice(const std::string& deviceId);
// True when relay mode is open.
bool win_getDeviceRelayWorkMode(const std::string& deviceId);
int win_getProtectionMode(const std::string& deviceId);
// The event types the device reports, in the SDK's order; face recognition
// only for a device with the AI ability.
std::vector<win::DeviceEventTypeInfo> win_getDeviceEventInfoList(const std::string& deviceId);
// Empty for a device without SIM card.
std::vector<win::SimCardInfo> win_getDeviceSimInfoList(const std::string& deviceId);

// Questions to the device -----------------------------------------------------

bool win_getZoneAndTime(const std::string& deviceId, const WCallbackInterface<WDeviceZoomCallback>& callback);
// The answer's record is the SDK's, valid only while the function runs; its
// code is 0 only with a record, -1 for any failure.
bool win_getCurNetworkInfo(const std::string& deviceId, const WCallbackInterface<stru_ZJ_NETWORK_INFO*>& callback);
bool win_getWifiList(const std::string& deviceId, const WCallbackInterface<WDeviceWifiCallback>& callback);
// No time-out and no owner: the function runs when the device answers.
bool win_getIotStatus(const std::string& deviceId,
                      const std::function<void(WCallback<WAiIotStatusCallback>)>& function);

// Setters (answer: the SDK's result code) ---------------------------------------

bool win_setZoneAndTime(const std::string& deviceId, const std::string& zone, int value1, int value2, bool flag,
                        const std::string& text, int value3, const WCallbackInterface<int>& callback);
// Fire and forget: no request id, no answer.
bool win_sendCustomData(const std::string& deviceId, char* data, int length);
bool win_setWaitSleepTime(const std::string& deviceId, int seconds, const WCallbackInterface<int>& callback);
bool win_rebootDevice(const std::string& deviceId, const WCallbackInterface<int>& callback);
bool win_returnToFactorySettings(const std::string& deviceId, const WCallbackInterface<int>& callback);
// UTF-8 name.
bool win_setDeviceName(const std::string& deviceId, const std::string& name, const WCallbackInterface<int>& callback);
bool win_setDeviceCamOsdInfo(const std::string& deviceId, const std::string& text, int value,
                             const WCallbackInterface<int>& callback);
bool win_setMicStatus(const std::string& deviceId, int status, const WCallbackInterface<int>& callback);
bool win_setCamOpenflag(const std::string& deviceId, int status, const WCallbackInterface<int>& callback);
bool win_switchCamFlash(const std::string& deviceId, int status, const WCallbackInterface<int>& callback);
bool win_setCamIRMode(const std::string& deviceId, enum_ZJ_IRMODE mode, const WCallbackInterface<int>& callback);

// Picture flip. The ability: an old device always, else the camera's
// rotate-ability field.
bool win_getCamInversionRotateAbility(const std::string& deviceId);
bool win_setCamInversionRotateType(const std::string& deviceId, win::CameraRotateType type,
                                   const WCallbackInterface<int>& callback);
// 0 without a camera record.
int win_getCurInversionRotateType(const std::string& deviceId);
// Requests the next rotate type (1<->2 on old devices, else 5<->6, or 9<->10
// when bit value 8 is set). False at once, with nothing registered, for a
// device that cannot flip.
bool win_inversionCamera(const std::string& deviceId, const WCallbackInterface<int>& callback);

bool win_setVideoParamStreamId(const std::string& deviceId, int stream, stru_ZJ_VIDEO_PARAM* param,
                               const WCallbackInterface<int>& callback);
bool win_setAudioParam(const std::string& deviceId, stru_ZJ_AUDIO_PARAM* param,
                       const WCallbackInterface<int>& callback);

// Lenses and zoom. action 1 starts the zoom motor, 0 stops it.
bool win_switchCameraLensLenId(const std::string& deviceId, int lensId, const WCallbackInterface<int>& callback);
bool win_setDefaultLenId(const std::string& deviceId, int lensId, bool flag, const WCallbackInterface<int>& callback);
bool win_setLenFocalLength(const std::string& deviceId, int action, win::CtrlLenFocalLengthDir direction, double step,
                           int value, const WCallbackInterface<int>& callback);
bool win_startFocalLength(const std::string& deviceId, win::CtrlLenFocalLengthDir direction, int value,
                          const WCallbackInterface<int>& callback);
bool win_stopFocalLength(const std::string& deviceId, win::CtrlLenFocalLengthDir direction, int value,
                         const WCallbackInterface<int>& callback);

bool win_setRecordProp(const std::string& deviceId, bool flag, int a, int b, int c,
                       const WCallbackInterface<int>& callback);
bool win_setDeviceRelayWorkMode(const std::string& deviceId, bool open, const WCallbackInterface<int>& callback);
bool win_setProtectionCurMode(const std::string& deviceId, int mode, const WCallbackInterface<int>& callback);
bool win_setProtectionParam(const std::string& deviceId, const std::string& param,
                            const WCallbackInterface<int>& callback);

// IoT items. Types above 999 are built-in items (32-bit ids: the low 32 bits
// are sent), others items of the AI-IoT hub (64-bit ids).
bool win_setAIIoTOutputParamWithIOTType(const std::string& deviceId, int type, long long id, const std::string& param,
                                        const WCallbackInterface<int>& callback);
bool win_addAIIoTToHubWithIOTType(const std::string& deviceId, int type, long long id,
                                  const WCallbackInterface<int>& callback);
bool win_removeAIIoTFromHubWithIOTType(const std::string& deviceId, int type, long long id,
                                       const WCallbackInterface<int>& callback);
bool win_removeAllAIIoTFromHub(const std::string& deviceId, const WCallbackInterface<int>& callback);
// Routed by type to the built-in or the hub request.
bool win_setAIIotSwitchStatus(const std::string& deviceId, int type, long long id, bool open,
                              const WCallbackInterface<int>& callback);
bool win_setAIIoTOpenFlagInHubWithIOTType(const std::string& deviceId, int type, long long id, bool open,
                                          const WCallbackInterface<int>& callback);
bool win_setAIIoTNameInHubWithIOTType(const std::string& deviceId, int type, long long id, const std::string& name,
                                      const WCallbackInterface<int>& callback);
// Routed by type to the built-in or the hub request.
bool win_setAiIotProp(const std::string& deviceId, int type, long long id, const std::string& prop,
                      const WCallbackInterface<int>& callback);
bool win_ctrlAiIotDevice(const std::string& deviceId, int type, long long id, const std::string& ctrl,
                         const WCallbackInterface<int>& callback);
bool win_setAIIoTPropInHubWithIOTType(const std::string& deviceId, int type, long long id, const std::string& prop,
                                      const WCallbackInterface<int>& callback);
bool win_setInIoTOpenFlagWithIOTType(const std::string& deviceId, int type, long long id, bool open,
                                     const WCallbackInterface<int>& callback);
bool win_setInIoTPropWithIOTType(const std::string& deviceId, int type, long long id, const std::string& prop,
                                 const WCallbackInterface<int>& callback);

// The device's service packages; the answer carries the request's result code
// (the packages themselves come with win_getDeviceChargePackage).
bool win_getDeviceChargePackages(const std::string& deviceId, int value1, int value2,
                                 const WCallbackInterface<int>& callback);

// Sound files; an empty file name is the device's alarm sound.
bool win_playDeviceSoundFile(const std::string& deviceId, const std::string& file,
                             const WCallbackInterface<int>& callback);
bool win_getDeviceSoundFileList(const std::string& deviceId, int value, const WCallbackInterface<int>& callback);
bool win_deleteDeviceSoundFile(const std::string& deviceId, const std::string& file,
                               const WCallbackInterface<int>& callback);
bool win_playDeviceAlarmAudio(const std::string& deviceId, const WCallbackInterface<int>& callback);

// Wakes a sleeping low-power device; its status monitor then reports it awake.
bool win_awakeLowPowerDevice(const std::string& deviceId, const WCallbackInterface<int>& callback);
bool win_setDeviceVolume(const std::string& deviceId, int volume, const WCallbackInterface<int>& callback);
bool win_setMaxSessionCount(const std::string& deviceId, int count, const WCallbackInterface<int>& callback);
bool win_setAcceptDevCallStatus(const std::string& deviceId, bool accept, const WCallbackInterface<int>& callback);

// The one custom-data monitor; it is dropped after one delivery.
bool win_registerCustomDataMonitor(const WCallbackInterface<WCustomDataCallback>& callback);

#endif
