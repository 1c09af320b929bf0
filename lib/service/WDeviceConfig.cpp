/*
 * Reads the device records the SDK holds and sends device requests to it, behind a set of exported
 * win_ functions. The getters answer at once; those that derive a value fall back to a fixed one
 * or an empty list when the SDK has no record. The requests give a descriptor and a lambda to
 * sendServiceRequest and return whether the SDK accepted, while the outcome arrives later through
 * the descriptor. Some methods add logic: choosing the next picture flip, splitting IoT requests
 * between built-in and hub items, and translating the charge-package answer.
 */
#include "WDeviceConfig.h"

#include "WCallbackManage.h"
#include "WCosList.h"
#include "WInfoUtils.h"
#include "WSdkText.h"
#include "WServiceRequest.h"
#include "win_device_config.h"

#include <cstdint>
#include <cstring>

// Null means that no object exists yet or that clear has removed it. It is shared by the threads
// that call the exported functions, hence the mutex below.
WDeviceConfig* WDeviceConfig::m_instance = nullptr;
std::mutex WDeviceConfig::m_mutex;

namespace {

// Built-in IoT requests carry 32-bit item ids: the low half of the id.
int lowId(long long id)
{
    // Goes through unsigned types so that the mask works on the plain bit pattern: 0x100000005
    // gives 5, and -1 becomes 0xffffffff and comes out as -1 again. Ids that differ only above bit
    // 31 end up as the same item.
    return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long long>(id) & 0xffffffffu));
}

// The border between the two kinds: type 999 still belongs to the hub, 1000 is the first built-in
// one. Only setIotSwitchStatus and setAIIotProp ask this; the other IoT methods have their SDK
// call fixed.
bool isBuiltInIot(int type)
{
    return type > 999;
}

} // namespace

// The lock is taken on each call, even when the object already exists. Requests then run outside
// it, so a slow SDK call does not keep other threads from getting the object.
WDeviceConfig* WDeviceConfig::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WDeviceConfig();
    return m_instance;
}

// Takes the same lock as getInstance, so creating and deleting cannot overlap. It does not wait
// for calls under way: the caller has to make sure that no thread is still inside a method of the
// object.
void WDeviceConfig::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    m_instance = nullptr;
}

// Records -------------------------------------------------------------------------

stru_ZJ_DEVICE_INFO* WDeviceConfig::getDeviceInfo(const std::string& deviceId)
{
    // The SDK's own record is passed on by pointer, neither copied nor freed here. Callers have to
    // allow for null, as getDeviceSdkVersion, getDeviceSimInfoList and getGroupId do before they
    // read a field.
    return ZJ_GetDevInfo(deviceId.c_str());
}

// A result of 0 also stands for a device without a record, so it cannot be told apart from a
// version field that holds 0.
int WDeviceConfig::getDeviceSdkVersion(const std::string& deviceId)
{
    const stru_ZJ_DEVICE_INFO* device = getDeviceInfo(deviceId);
    return device ? static_cast<int>(device->uiSdkVersion) : 0;
}

int WDeviceConfig::getCameraCount(const std::string& deviceId)
{
    return ZJ_GetCameraCnt(deviceId.c_str());
}

// Collects the records for the indexes from 0 upwards and skips an index without one. The list can
// therefore be shorter than the count, and a position in it need not be the camera index: with
// three cameras and no record for index 1, camera 2 is the second entry.
std::list<stru_ZJ_CAMERA_INFO*> WDeviceConfig::getCameraList(const std::string& deviceId)
{
    std::list<stru_ZJ_CAMERA_INFO*> cameras;
    // The count is asked again for every index: the SDK may change it meanwhile.
    for (int index = 0; index < getCameraCount(deviceId); ++index) {
        if (stru_ZJ_CAMERA_INFO* camera = getCameraInfo(deviceId, index))
            cameras.push_back(camera);
    }
    return cameras;
}

// The index is not checked against getCameraCount; the methods of this class test the result for
// null instead.
stru_ZJ_CAMERA_INFO* WDeviceConfig::getCameraInfo(const std::string& deviceId, int camera)
{
    return ZJ_GetCameraInfo(deviceId.c_str(), camera);
}

// Condenses the SDK's sensor record into a value that owns its texts and lens list, so the result
// does not depend on the SDK's record afterwards. Without a camera record the default value comes
// back, whose kind 0 is also that of a plain camera.
win::LensPropInfo WDeviceConfig::getLensPropInfo(const std::string& deviceId, int camera)
{
    const stru_ZJ_CAMERA_INFO* info = getCameraInfo(deviceId, camera);
    return info ? WInfoUtils::getLensPropListInfo(&info->stSensors) : win::LensPropInfo();
}

// The -1 marks a missing camera record. getLensPropInfo leaves currentLensId at 0 in that case, so
// use this method where lens 0 must be told from no camera.
int WDeviceConfig::getCurrentLensId(const std::string& deviceId, int camera)
{
    const stru_ZJ_CAMERA_INFO* info = getCameraInfo(deviceId, camera);
    return info ? static_cast<int>(info->stSensors.usCurLensId) : -1;
}

// Reads camera 0 on behalf of the whole device; the -1 is added here for a missing record and is
// not read from the SDK.
int WDeviceConfig::getRingToneDecAbility(const std::string& deviceId)
{
    const stru_ZJ_CAMERA_INFO* info = getCameraInfo(deviceId, 0);
    return info ? info->iRingToneDecAbility : -1;
}

// Covers the streams of camera 0 only. The vector is the caller's own, but its entries are
// pointers to the SDK's nodes and not copies.
std::vector<stru_ZJ_STREAM_NODE*> WDeviceConfig::getCameraStreamList(const std::string& deviceId)
{
    const stru_ZJ_CAMERA_INFO* info = getCameraInfo(deviceId, 0);
    if (!info)
        return {};
    return WCosList::nodes<stru_ZJ_STREAM_NODE, std::vector<stru_ZJ_STREAM_NODE*>>(&info->stStreamList);
}

// This getter and those for the AI, inner IoT and IoT hub records hand on the SDK's pointer
// without a null test. The test is left to the caller; hasAlAbility and getIotAbilityPropList show
// it.
stru_ZJ_PTZ_PRESET_INFO* WDeviceConfig::getPtzPresetInfo(const std::string& deviceId)
{
    return ZJ_GetPtzPresetInfo(deviceId.c_str());
}

stru_ZJ_AI_INFO* WDeviceConfig::getAiInfo(const std::string& deviceId)
{
    return ZJ_GetAiInfo(deviceId.c_str());
}

// A device without a fence record and one whose fence list has no entries both give an empty list.
// The entries are pointers to the SDK's nodes.
std::list<stru_ZJ_FENCE_NODE*> WDeviceConfig::getFenceList(const std::string& deviceId)
{
    const stru_ZJ_FENCE_INFO* fence = ZJ_GetFenceInf(deviceId.c_str());
    if (!fence)
        return {};
    return WCosList::nodes<stru_ZJ_FENCE_NODE, std::list<stru_ZJ_FENCE_NODE*>>(&fence->stFenceList);
}

stru_ZJ_INNER_IOT_INFO* WDeviceConfig::getInnerIotInfo(const std::string& deviceId)
{
    return ZJ_GetInnerIotInfo(deviceId.c_str());
}

stru_ZJ_IOT_HUB_INFO* WDeviceConfig::getIotHubInfo(const std::string& deviceId)
{
    return ZJ_GetIotHubInfo(deviceId.c_str());
}

// Any SDK value other than 0 counts as old. The answer decides which pair of rotate values the
// flip methods use and lets an old device pass the ability check.
bool WDeviceConfig::checkBoolOldDevice(const std::string& deviceId)
{
    return ZJ_CheckBoolOldDevice(deviceId.c_str()) != 0;
}

bool WDeviceConfig::getDeviceRelayWorkMode(const std::string& deviceId)
{
    return ZJ_GetPeerRelayModeOpenFlag(deviceId.c_str()) == 0;
}

int WDeviceConfig::getProtectionMode(const std::string& deviceId)
{
    return ZJ_GetSceneMode(deviceId.c_str());
}

// The converter needs the device's face ability besides the event list, hence the second look-up
// through hasAlAbility. The records returned own their texts, so they can be kept, unlike the node
// pointers of the fence and stream lists.
std::vector<win::DeviceEventTypeInfo> WDeviceConfig::getDeviceEventInfoList(const std::string& deviceId)
{
    const stru_COS_LIST* events = ZJ_GetAlgorithmEvents(deviceId.c_str());
    if (!events)
        return {};
    return WInfoUtils::getDeviceEventTypeInfoList(events, hasAlAbility(deviceId));
}

// Needs a device record and an iHasSim other than 0. When iHasSim is 0 the SIM list is not read at
// all, whatever it holds.
std::vector<win::SimCardInfo> WDeviceConfig::getDeviceSimInfoList(const std::string& deviceId)
{
    const stru_ZJ_DEVICE_INFO* device = getDeviceInfo(deviceId);
    if (!device || device->iHasSim == 0)
        return {};
    return WInfoUtils::getSimCardInfoList(&device->stSimList);
}

// Returns a string of its own instead of a pointer into the record's character field. An empty
// result can mean an unknown device as well as a blank field.
std::string WDeviceConfig::getGroupId(const std::string& deviceId)
{
    const stru_ZJ_DEVICE_INFO* device = getDeviceInfo(deviceId);
    if (!device)
        return std::string();
    return WSdkText::readField(device->acGroupId);
}

// Falls back to 1 without a camera record, while getCameraStreamList gives an empty list in the
// same case. When walking that list, use its own size as the bound and not this count.
int WDeviceConfig::getCameraStreamCount(const std::string& deviceId)
{
    const stru_ZJ_CAMERA_INFO* info = getCameraInfo(deviceId, 0);
    return info ? info->iStreamCount : 1;
}

// No inner IoT record gives an empty list; otherwise the entries point at the SDK's nodes, as in
// getFenceList.
std::list<stru_ZJ_IOT_PROP_NODE*> WDeviceConfig::getIotAbilityPropList(const std::string& deviceId)
{
    const stru_ZJ_INNER_IOT_INFO* iot = getInnerIotInfo(deviceId);
    if (!iot)
        return {};
    return WCosList::nodes<stru_ZJ_IOT_PROP_NODE, std::list<stru_ZJ_IOT_PROP_NODE*>>(&iot->stIotPropList);
}

// The test looks at the face ability field alone, and a missing AI record counts as no ability.
bool WDeviceConfig::hasAlAbility(const std::string& deviceId)
{
    const stru_ZJ_AI_INFO* ai = getAiInfo(deviceId);
    return ai && ai->iFaceAbility != 0;
}

// Questions to the device -----------------------------------------------------------

bool WDeviceConfig::getZoneAndTime(const std::string& deviceId, const WCallbackInterface<WDeviceZoomCallback>& callback)
{
    // The helper passes in the request id that ties the later answer to the descriptor. The lambda
    // captures by reference, as the other request lambdas here do, so it has to run before the
    // method returns. The SDK's return value decides the bool; zone and time come only with the
    // answer.
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_GetPeerZoneAndTime(id, deviceId.c_str()); });
}

// The answer's data is a pointer to the SDK's network record, so the receiver gets no copy of its
// own.
bool WDeviceConfig::getCurNetworkInfo(const std::string& deviceId,
                                      const WCallbackInterface<stru_ZJ_NETWORK_INFO*>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_GetPeerCurNetInfo(id, deviceId.c_str()); });
}

bool WDeviceConfig::getWifiList(const std::string& deviceId, const WCallbackInterface<WDeviceWifiCallback>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_GetPeerWifiList(id, deviceId.c_str()); });
}

bool WDeviceConfig::getIotStatus(const std::string& deviceId,
                                 const std::function<void(WCallback<WAiIotStatusCallback>)>& function)
{
    // Built from the bare function, so a caller of getIotStatus can choose neither a time-out nor
    // an owner; both stay as this constructor leaves them.
    WCallbackInterface<WAiIotStatusCallback> callback(function);
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_GetIotsStatus(id, deviceId.c_str()); });
}

// Setters -------------------------------------------------------------------------------

bool WDeviceConfig::setZoneAndTime(const std::string& deviceId, const std::string& zone, int value1, int value2,
                                   bool flag, const std::string& text, int value3,
                                   const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        // The bool is spelled out as 1 or 0 for the SDK's C interface. The three numbers are
        // passed in the order given and without a range check.
        return ZJ_SetPeerZoneAndTime(id, deviceId.c_str(), zone.c_str(), value1, value2, flag ? 1 : 0, text.c_str(),
                                     value3);
    });
}

// Works without a descriptor or request id: the SDK's return value 0 becomes true at once, and no
// answer follows through this call. The data go by pointer and length instead of as a C string, so
// the length must not be larger than the buffer.
bool WDeviceConfig::sendCustomData(const std::string& deviceId, char* data, int length)
{
    return ZJ_SendCustomData(deviceId.c_str(), data, length) == 0;
}

bool WDeviceConfig::setWaitSleepTime(const std::string& deviceId, int seconds, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_SetPeerWaitSleepTime(id, deviceId.c_str(), seconds); });
}

// An accepted request is not yet a restarted device; the descriptor's answer reports how the
// request ended.
bool WDeviceConfig::rebootDevice(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_SetPeerReboot(id, deviceId.c_str()); });
}

bool WDeviceConfig::returnToFactorySettings(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_ReturnToFactorySettings(id, deviceId.c_str()); });
}

// Returning true does not mean that the name in the SDK's device record has changed yet, so wait
// for the answer before reading it back.
bool WDeviceConfig::setDeviceName(const std::string& deviceId, const std::string& name,
                                  const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_SetPeerDevName(id, deviceId.c_str(), name.c_str()); });
}

bool WDeviceConfig::setDeviceCamOsdInfo(const std::string& deviceId, const std::string& text, int value,
                                        const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_SetPeerCamOsdInf(id, deviceId.c_str(), text.c_str(), value); });
}

// The constant 0 in front of the status is fixed here, as it is in the camera, flash, infrared,
// rotation, encoding and focal-length calls. Callers of these methods cannot choose another value.
bool WDeviceConfig::setMicStatus(const std::string& deviceId, int status, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_SetPeerMicPhoneStatus(id, deviceId.c_str(), 0, status); });
}

bool WDeviceConfig::setCamOpenflag(const std::string& deviceId, int status, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_SetPeerCamStatus(id, deviceId.c_str(), 0, status); });
}

bool WDeviceConfig::switchCamFlash(const std::string& deviceId, int status, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_SwitchCamFlash(id, deviceId.c_str(), 0, status); });
}

// The enum is turned into a plain int for the SDK; its value is not checked here.
bool WDeviceConfig::setCamIRMode(const std::string& deviceId, enum_ZJ_IRMODE mode,
                                 const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_SetPeerCamIrRedWorkMode(id, deviceId.c_str(), 0, static_cast<int>(mode));
    });
}

// Flip ----------------------------------------------------------------------------------

bool WDeviceConfig::getCamInversionRotateAbility(const std::string& deviceId)
{
    // An old device counts as able to flip without a look at its camera record. The others need a
    // record whose iRotateAbility is not 0, so a missing record means no.
    if (checkBoolOldDevice(deviceId))
        return true;
    const stru_ZJ_CAMERA_INFO* info = getCameraInfo(deviceId, 0);
    return info && info->iRotateAbility != 0;
}

// Sends the given type as it is, without asking for the ability or the current state.
// inversionCamera is the way in that does both before it comes here.
bool WDeviceConfig::setCamInversionRotateType(const std::string& deviceId, win::CameraRotateType type,
                                              const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_SetPeerCamInversionType(id, deviceId.c_str(), 0, static_cast<int>(type));
    });
}

// A result of 0 means either no rotation or no camera record. nextRotateType accepts it as an even
// value, so a first flip has a defined target in both cases.
int WDeviceConfig::getCurInversionRotateType(const std::string& deviceId)
{
    const stru_ZJ_CAMERA_INFO* info = getCameraInfo(deviceId, 0);
    return info ? info->iRotateType : 0;
}

// Toggles between the two values of a pair; the lowest bit tells which one is in force. An old
// device goes from 1 to 2 and back, the others from 5 to 6 and back, or from 9 to 10 and back.
// From a current value of 0 an old device gets 1, another one 5.
int WDeviceConfig::nextRotateType(bool oldDevice, int current)
{
    const bool odd = (current & 1) != 0;
    if (oldDevice)
        return odd ? 2 : 1;
    // Bit 8 keeps a device in its own pair: 9 (binary 1001) is odd and gives 10, 10 (binary 1010)
    // is even and gives 9. The test must stay behind the old-device branch, since an old device
    // gets only 1 or 2, even for a current value of 9.
    if (current & 8)
        return odd ? 10 : 9;
    return odd ? 6 : 5;
}

// Flips relative to the state in the SDK's camera record: it reads the current type, works out its
// partner and sends that. As long as the record has not changed, a second call asks for the same
// type again instead of flipping back.
bool WDeviceConfig::inversionCamera(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    // This false comes before the descriptor is registered, so it is not followed by a time-out
    // answer, unlike a refusal by the SDK.
    if (!getCamInversionRotateAbility(deviceId))
        return false;
    const int next = nextRotateType(checkBoolOldDevice(deviceId), getCurInversionRotateType(deviceId));
    return setCamInversionRotateType(deviceId, static_cast<win::CameraRotateType>(next), callback);
}

// Streams, lenses, zoom ------------------------------------------------------------------

bool WDeviceConfig::setVideoParamStreamId(const std::string& deviceId, int stream, stru_ZJ_VIDEO_PARAM* param,
                                          const WCallbackInterface<int>& callback)
{
    // Only the stream can be chosen; the 0 in front of it is fixed. The parameter record is handed
    // on by pointer without a null test and stays the caller's.
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_SetPeerCamEncParam(id, deviceId.c_str(), 0, stream, param);
    });
}

// Has no stream or camera parameter, unlike the video request: the settings go out for the device
// as a whole. The record stays the caller's.
bool WDeviceConfig::setAudioParam(const std::string& deviceId, stru_ZJ_AUDIO_PARAM* param,
                                  const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_SetAudioParam(id, deviceId.c_str(), param); });
}

// The lens id is not compared with the camera's lens list; getLensPropInfo gives the ids to choose
// from.
bool WDeviceConfig::switchCameraLensLenId(const std::string& deviceId, int lensId,
                                          const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_SwitchPeerCamLen(id, deviceId.c_str(), lensId); });
}

bool WDeviceConfig::setDefaultLenId(const std::string& deviceId, int lensId, bool flag,
                                    const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_SetDefaultLenId(id, deviceId.c_str(), lensId, flag ? 1 : 0); });
}

// The arguments change places on the way to the SDK: value comes last here but goes in front of
// action there, and step moves to the end. Action 1 and 0 are the values that win_startFocalLength
// and win_stopFocalLength send.
bool WDeviceConfig::setLenFocalLength(const std::string& deviceId, int action, win::CtrlLenFocalLengthDir direction,
                                      double step, int value, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_SetLenFocalLenth(id, deviceId.c_str(), 0, value, action, static_cast<int>(direction), step);
    });
}

// Recording, relay, scene mode -------------------------------------------------------------

bool WDeviceConfig::setRecordProp(const std::string& deviceId, bool flag, int a, int b, int c,
                                  const WCallbackInterface<int>& callback)
{
    // The SDK takes the last two values in the other order.
    return sendServiceRequest(callback, [&](unsigned int id) {
        // With a = 1, b = 2 and c = 3 the SDK receives 1, 3, 2. Putting them in alphabetical order
        // here would exchange two recording settings without any compiler message.
        return ZJ_SetPeerRecordProp(id, deviceId.c_str(), flag ? 1 : 0, a, c, b);
    });
}

bool WDeviceConfig::setDeviceRelayWorkMode(const std::string& deviceId, bool open,
                                           const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_SetPeerRelayWorkMode(id, deviceId.c_str(), open ? 1 : 0); });
}

bool WDeviceConfig::setProtectionCurMode(const std::string& deviceId, int mode, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_SetCurrSceneMode(id, deviceId.c_str(), mode); });
}

// The settings travel as one text that is neither parsed nor checked here, so a malformed text is
// not noticed before it reaches the SDK.
bool WDeviceConfig::setProtectionParam(const std::string& deviceId, const std::string& param,
                                       const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_SetSceneModeParam(id, deviceId.c_str(), param.c_str()); });
}

// IoT --------------------------------------------------------------------------------------

bool WDeviceConfig::setAIIoTOutputParamWithIOTType(const std::string& deviceId, int type, long long id,
                                                   const std::string& param, const WCallbackInterface<int>& callback)
{
    // The same request as setAIIoTPropInHubWithIOTType. The type is not tested, so one above 999
    // also goes to the hub call here, which is not so in setAIIotProp.
    return setAIIoTPropInHubWithIOTType(deviceId, type, id, param, callback);
}

// The request id is named reqId in the IoT methods because id already means the item. A lambda
// parameter called id would hide the item's id, and the request id would be sent in its place. Hub
// calls get the item's id with its full 64 bits.
bool WDeviceConfig::addAIIoTToHubWithIOTType(const std::string& deviceId, int type, long long id,
                                             const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int reqId) { return ZJ_AddAiIotToHub(reqId, deviceId.c_str(), type, id); });
}

bool WDeviceConfig::removeAIIoTFromHubWithIOTType(const std::string& deviceId, int type, long long id,
                                                  const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int reqId) { return ZJ_RemoveAiIotFromHub(reqId, deviceId.c_str(), type, id); });
}

// Names no type or item: one request and one answer cover the whole hub, so there is no separate
// result for each removed item.
bool WDeviceConfig::removeAllAIIoTFromHub(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int reqId) { return ZJ_RemoveAllAiIotsFromHub(reqId, deviceId.c_str()); });
}

// Picks the SDK request by type: 1000 goes to the built-in call with the low 32 bits of the id,
// 999 to the hub call with the whole id. Just one of the two runs, so the descriptor is registered
// once.
bool WDeviceConfig::setIotSwitchStatus(const std::string& deviceId, int type, long long id, bool open,
                                       const WCallbackInterface<int>& callback)
{
    if (isBuiltInIot(type))
        return setInIoTOpenFlagWithIOTType(deviceId, type, id, open, callback);
    return setAIIoTOpenFlagInHubWithIOTType(deviceId, type, id, open, callback);
}

// Goes to the hub whatever the type is; callers that do not know the kind of item should come
// through setIotSwitchStatus.
bool WDeviceConfig::setAIIoTOpenFlagInHubWithIOTType(const std::string& deviceId, int type, long long id, bool open,
                                                     const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_SetAiIotOpenFlagInHub(reqId, deviceId.c_str(), type, id, open ? 1 : 0);
    });
}

// The type is passed on without the built-in test, so there is no routing for names as there is
// for switches and properties.
bool WDeviceConfig::setAIIoTNameInHubWithIOTType(const std::string& deviceId, int type, long long id,
                                                 const std::string& name, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_SetAiIotNameInHub(reqId, deviceId.c_str(), type, id, name.c_str());
    });
}

bool WDeviceConfig::setAIIotProp(const std::string& deviceId, int type, long long id, const std::string& prop,
                                 const WCallbackInterface<int>& callback)
{
    // Inside the class this name finds the member function, not the exported function of the same
    // name. The call therefore stays on this object and does not take the instance lock again.
    if (isBuiltInIot(type))
        return win_setInIoTPropWithIOTType(deviceId, type, id, prop, callback);
    return setAIIoTPropInHubWithIOTType(deviceId, type, id, prop, callback);
}

bool WDeviceConfig::ctrlAiIotDevice(const std::string& deviceId, int type, long long id, const std::string& ctrl,
                                    const WCallbackInterface<int>& callback)
{
    // True when accepted, like every other request: callers wait for the answer
    // only then.
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        // The id is reduced by lowId whatever the type is: 0x200000007 is sent as 7.
        return ZJ_CtrlPeerAiIotDev(reqId, deviceId.c_str(), type, lowId(id), ctrl.c_str());
    });
}

// Reached from setAIIotProp for types up to 999 and from setAIIoTOutputParamWithIOTType for any
// type, so a change here touches both ways in.
bool WDeviceConfig::setAIIoTPropInHubWithIOTType(const std::string& deviceId, int type, long long id,
                                                 const std::string& prop, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_SetAiIotPropInHub(reqId, deviceId.c_str(), type, id, prop.c_str());
    });
}

// The built-in partner of setAIIoTOpenFlagInHubWithIOTType. It does not test the type itself; a
// direct caller has to pass one that is built in.
bool WDeviceConfig::setInIoTOpenFlagWithIOTType(const std::string& deviceId, int type, long long id, bool open,
                                                const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_SetPeerInIotOpenFlag(reqId, deviceId.c_str(), type, lowId(id), open ? 1 : 0);
    });
}

// Same division of work as for the switch: setAIIotProp sends types from 1000 on here, and the id
// is cut to its low half before it goes to the SDK.
bool WDeviceConfig::win_setInIoTPropWithIOTType(const std::string& deviceId, int type, long long id,
                                                const std::string& prop, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int reqId) {
        return ZJ_SetPeerInIotProp(reqId, deviceId.c_str(), type, lowId(id), prop.c_str());
    });
}

// Packages, sound, power, sessions ------------------------------------------------------------

bool WDeviceConfig::getDeviceChargePackages(const std::string& deviceId, int value1, int value2,
                                            const WCallbackInterface<int>& callback)
{
    // The SDK answers this request through its charge-list callback, whose
    // table holds package descriptors: an int registration would never be
    // answered. The caller's function receives the answer's code.
    WCallbackInterface<WDevicePackagesInfoCallback> packages;
    // Time-out and owner are carried over, so the replacement descriptor expires and belongs to
    // its owner just as the caller's would.
    packages.timeout = callback.timeout;
    packages.owner = callback.owner;
    // An empty function is left empty. Wrapped, it would look usable, and the wrapper would then
    // throw std::bad_function_call when the answer came.
    if (callback.func) {
        // The function is captured by value because the answer comes after this method has
        // returned, when the caller's descriptor may be gone. The sending lambda further down can
        // use references, as it runs during the call.
        packages.func = [function = callback.func](WCallback<WDevicePackagesInfoCallback> answer) {
            WCallback<int> result;
            result.code = answer.code;
            result.text = answer.text;
            // The code is given twice, as code and as data: a time-out reaches the caller as -1001
            // in both. The package list in the answer is not passed on.
            result.data = answer.code;
            function(result);
        };
    }
    return sendServiceRequest(packages, [&](unsigned int id) {
        return ZJ_UsrGetDevPackages(id, deviceId.c_str(), value1, value2);
    });
}

// The file is named by text only, and nothing here checks that the device has it; a failure would
// show in the answer, not in the bool.
bool WDeviceConfig::playDeviceSoundFile(const std::string& deviceId, const std::string& file,
                                        const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_PlayPeerSoundFile(id, deviceId.c_str(), file.c_str()); });
}

bool WDeviceConfig::getDeviceSoundFileList(const std::string& deviceId, int value,
                                           const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_GetPeerSoundFileList(id, deviceId.c_str(), value); });
}

bool WDeviceConfig::deleteDeviceSoundFile(const std::string& deviceId, const std::string& file,
                                          const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_DeletePeerSoundFile(id, deviceId.c_str(), file.c_str()); });
}

bool WDeviceConfig::playDeviceAlarmAudio(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return playDeviceSoundFile(deviceId, std::string(), callback);
}

// The answer belongs to this wake-up request alone. A follow-up request for the device should be
// sent from the descriptor's function and not directly after a true result.
bool WDeviceConfig::awakeLowPowerDevice(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_SetLowPowerDevAwake(id, deviceId.c_str()); });
}

// No range is applied here; the number reaches the SDK as given, so limits have to be kept by the
// caller.
bool WDeviceConfig::setDeviceVolume(const std::string& deviceId, int volume, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_SetDevVolume(id, deviceId.c_str(), volume); });
}

bool WDeviceConfig::setMaxSessionCount(const std::string& deviceId, int count, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_SetMaxSessionCount(id, deviceId.c_str(), count); });
}

bool WDeviceConfig::setAcceptDevCallStatus(const std::string& deviceId, bool accept,
                                           const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_SetAcceptDevCallStatus(id, deviceId.c_str(), accept ? 1 : 0); });
}

// Sends nothing to the SDK: the descriptor goes straight to the callback manager, without a
// request id. The bool tells whether the manager took it, not whether a device answered.
bool WDeviceConfig::registerCustomDataCallback(const WCallbackInterface<WCustomDataCallback>& callback)
{
    return WCallbackManage::getInstance()->addFunc(callback);
}

// Exported functions ------------------------------------------------------------------------------

#define DEVICE_CONFIG WDeviceConfig::getInstance()

// The DEVICE_CONFIG macro calls getInstance wherever it is used, so no pointer is kept between
// calls. Each exported function takes the instance lock briefly, and the first one called after
// clear builds a new object.
stru_ZJ_DEVICE_INFO* win_getDeviceInfo(const std::string& deviceId) { return DEVICE_CONFIG->getDeviceInfo(deviceId); }
int win_getDeviceSdkVersion(const std::string& deviceId) { return DEVICE_CONFIG->getDeviceSdkVersion(deviceId); }
int win_getCameraCount(const std::string& deviceId) { return DEVICE_CONFIG->getCameraCount(deviceId); }
std::list<stru_ZJ_CAMERA_INFO*> win_getCameraList(const std::string& deviceId)
{
    return DEVICE_CONFIG->getCameraList(deviceId);
}
// Passes null on when the SDK has no such camera; unlike win_getLensPropInfo it puts no default
// value in its place.
stru_ZJ_CAMERA_INFO* win_getCameraInfo(const std::string& deviceId, int camera)
{
    return DEVICE_CONFIG->getCameraInfo(deviceId, camera);
}
win::LensPropInfo win_getLensPropInfo(const std::string& deviceId, int camera)
{
    return DEVICE_CONFIG->getLensPropInfo(deviceId, camera);
}
int win_getCurrentLensId(const std::string& deviceId, int camera)
{
    return DEVICE_CONFIG->getCurrentLensId(deviceId, camera);
}
int win_getRingToneDecAbility(const std::string& deviceId) { return DEVICE_CONFIG->getRingToneDecAbility(deviceId); }
std::vector<stru_ZJ_STREAM_NODE*> win_getCameraStreamList(const std::string& deviceId)
{
    return DEVICE_CONFIG->getCameraStreamList(deviceId);
}
stru_ZJ_PTZ_PRESET_INFO* win_getPtzPresetInfo(const std::string& deviceId)
{
    return DEVICE_CONFIG->getPtzPresetInfo(deviceId);
}
stru_ZJ_AI_INFO* win_getAIInfo(const std::string& deviceId) { return DEVICE_CONFIG->getAiInfo(deviceId); }
std::list<stru_ZJ_FENCE_NODE*> win_getFenceList(const std::string& deviceId)
{
    return DEVICE_CONFIG->getFenceList(deviceId);
}
stru_ZJ_INNER_IOT_INFO* win_getInnerIotInfo(const std::string& deviceId)
{
    return DEVICE_CONFIG->getInnerIotInfo(deviceId);
}
stru_ZJ_IOT_HUB_INFO* win_getIotHubInfo(const std::string& deviceId) { return DEVICE_CONFIG->getIotHubInfo(deviceId); }
// The exported name differs from the method behind it, checkBoolOldDevice; search for both when
// changing the old-device test.
bool win_isOldDevice(const std::string& deviceId) { return DEVICE_CONFIG->checkBoolOldDevice(deviceId); }
bool win_getDeviceRelayWorkMode(const std::string& deviceId)
{
    return DEVICE_CONFIG->getDeviceRelayWorkMode(deviceId);
}
int win_getProtectionMode(const std::string& deviceId) { return DEVICE_CONFIG->getProtectionMode(deviceId); }
std::vector<win::DeviceEventTypeInfo> win_getDeviceEventInfoList(const std::string& deviceId)
{
    return DEVICE_CONFIG->getDeviceEventInfoList(deviceId);
}
std::vector<win::SimCardInfo> win_getDeviceSimInfoList(const std::string& deviceId)
{
    return DEVICE_CONFIG->getDeviceSimInfoList(deviceId);
}

bool win_getZoneAndTime(const std::string& deviceId, const WCallbackInterface<WDeviceZoomCallback>& callback)
{
    return DEVICE_CONFIG->getZoneAndTime(deviceId, callback);
}
bool win_getCurNetworkInfo(const std::string& deviceId, const WCallbackInterface<stru_ZJ_NETWORK_INFO*>& callback)
{
    return DEVICE_CONFIG->getCurNetworkInfo(deviceId, callback);
}
bool win_getWifiList(const std::string& deviceId, const WCallbackInterface<WDeviceWifiCallback>& callback)
{
    return DEVICE_CONFIG->getWifiList(deviceId, callback);
}
// Takes a function and not a descriptor, so this request cannot be tied to an owner by its caller.
bool win_getIotStatus(const std::string& deviceId,
                      const std::function<void(WCallback<WAiIotStatusCallback>)>& function)
{
    return DEVICE_CONFIG->getIotStatus(deviceId, function);
}

bool win_setZoneAndTime(const std::string& deviceId, const std::string& zone, int value1, int value2, bool flag,
                        const std::string& text, int value3, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setZoneAndTime(deviceId, zone, value1, value2, flag, text, value3, callback);
}
// The result is final: no descriptor is involved, so false is the only sign of a failure this
// function gives.
bool win_sendCustomData(const std::string& deviceId, char* data, int length)
{
    return DEVICE_CONFIG->sendCustomData(deviceId, data, length);
}
bool win_setWaitSleepTime(const std::string& deviceId, int seconds, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setWaitSleepTime(deviceId, seconds, callback);
}
bool win_rebootDevice(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->rebootDevice(deviceId, callback);
}
bool win_returnToFactorySettings(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->returnToFactorySettings(deviceId, callback);
}
bool win_setDeviceName(const std::string& deviceId, const std::string& name, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setDeviceName(deviceId, name, callback);
}
bool win_setDeviceCamOsdInfo(const std::string& deviceId, const std::string& text, int value,
                             const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setDeviceCamOsdInfo(deviceId, text, value, callback);
}
bool win_setMicStatus(const std::string& deviceId, int status, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setMicStatus(deviceId, status, callback);
}
bool win_setCamOpenflag(const std::string& deviceId, int status, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setCamOpenflag(deviceId, status, callback);
}
bool win_switchCamFlash(const std::string& deviceId, int status, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->switchCamFlash(deviceId, status, callback);
}
bool win_setCamIRMode(const std::string& deviceId, enum_ZJ_IRMODE mode, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setCamIRMode(deviceId, mode, callback);
}
bool win_getCamInversionRotateAbility(const std::string& deviceId)
{
    return DEVICE_CONFIG->getCamInversionRotateAbility(deviceId);
}
// Sets an exact rotate type. For a plain toggle use win_inversionCamera, which keeps the device
// within its own pair of values.
bool win_setCamInversionRotateType(const std::string& deviceId, win::CameraRotateType type,
                                   const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setCamInversionRotateType(deviceId, type, callback);
}
int win_getCurInversionRotateType(const std::string& deviceId)
{
    return DEVICE_CONFIG->getCurInversionRotateType(deviceId);
}
// False has two causes: the device cannot flip, in which case the descriptor was not registered,
// or the SDK refused the request, in which case it was.
bool win_inversionCamera(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->inversionCamera(deviceId, callback);
}
bool win_setVideoParamStreamId(const std::string& deviceId, int stream, stru_ZJ_VIDEO_PARAM* param,
                               const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setVideoParamStreamId(deviceId, stream, param, callback);
}
bool win_setAudioParam(const std::string& deviceId, stru_ZJ_AUDIO_PARAM* param, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setAudioParam(deviceId, param, callback);
}
bool win_switchCameraLensLenId(const std::string& deviceId, int lensId, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->switchCameraLensLenId(deviceId, lensId, callback);
}
bool win_setDefaultLenId(const std::string& deviceId, int lensId, bool flag, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setDefaultLenId(deviceId, lensId, flag, callback);
}
bool win_setLenFocalLength(const std::string& deviceId, int action, win::CtrlLenFocalLengthDir direction, double step,
                           int value, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setLenFocalLength(deviceId, action, direction, step, value, callback);
}
// Shorthand for setLenFocalLength with action 1 and step 0.0; a caller who needs another step has
// to use win_setLenFocalLength.
bool win_startFocalLength(const std::string& deviceId, win::CtrlLenFocalLengthDir direction, int value,
                          const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setLenFocalLength(deviceId, 1, direction, 0.0, value, callback);
}
// The same request with action 0. Direction and value are still part of it, so they have to be
// supplied for a stop as well.
bool win_stopFocalLength(const std::string& deviceId, win::CtrlLenFocalLengthDir direction, int value,
                         const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setLenFocalLength(deviceId, 0, direction, 0.0, value, callback);
}
// Keeps the order a, b, c. The exchange for the SDK happens once, inside setRecordProp; a second
// one here would cancel it.
bool win_setRecordProp(const std::string& deviceId, bool flag, int a, int b, int c,
                       const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setRecordProp(deviceId, flag, a, b, c, callback);
}
bool win_setDeviceRelayWorkMode(const std::string& deviceId, bool open, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setDeviceRelayWorkMode(deviceId, open, callback);
}
bool win_setProtectionCurMode(const std::string& deviceId, int mode, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setProtectionCurMode(deviceId, mode, callback);
}
bool win_setProtectionParam(const std::string& deviceId, const std::string& param,
                            const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setProtectionParam(deviceId, param, callback);
}
bool win_setAIIoTOutputParamWithIOTType(const std::string& deviceId, int type, long long id, const std::string& param,
                                        const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setAIIoTOutputParamWithIOTType(deviceId, type, id, param, callback);
}
bool win_addAIIoTToHubWithIOTType(const std::string& deviceId, int type, long long id,
                                  const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->addAIIoTToHubWithIOTType(deviceId, type, id, callback);
}
bool win_removeAIIoTFromHubWithIOTType(const std::string& deviceId, int type, long long id,
                                       const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->removeAIIoTFromHubWithIOTType(deviceId, type, id, callback);
}
bool win_removeAllAIIoTFromHub(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->removeAllAIIoTFromHub(deviceId, callback);
}
// Decides between hub and built-in by the type, whereas win_setAIIoTOpenFlagInHubWithIOTType and
// win_setInIoTOpenFlagWithIOTType are each bound to one side. Use this one when the type can be of
// either kind.
bool win_setAIIotSwitchStatus(const std::string& deviceId, int type, long long id, bool open,
                              const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setIotSwitchStatus(deviceId, type, id, open, callback);
}
bool win_setAIIoTOpenFlagInHubWithIOTType(const std::string& deviceId, int type, long long id, bool open,
                                          const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setAIIoTOpenFlagInHubWithIOTType(deviceId, type, id, open, callback);
}
bool win_setAIIoTNameInHubWithIOTType(const std::string& deviceId, int type, long long id, const std::string& name,
                                      const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setAIIoTNameInHubWithIOTType(deviceId, type, id, name, callback);
}
// Chooses the side by type, like win_setAIIotSwitchStatus: 999 ends in the hub request, 1000 in
// the built-in one.
bool win_setAiIotProp(const std::string& deviceId, int type, long long id, const std::string& prop,
                      const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setAIIotProp(deviceId, type, id, prop, callback);
}
bool win_ctrlAiIotDevice(const std::string& deviceId, int type, long long id, const std::string& ctrl,
                         const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->ctrlAiIotDevice(deviceId, type, id, ctrl, callback);
}
bool win_setAIIoTPropInHubWithIOTType(const std::string& deviceId, int type, long long id, const std::string& prop,
                                      const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setAIIoTPropInHubWithIOTType(deviceId, type, id, prop, callback);
}
bool win_setInIoTOpenFlagWithIOTType(const std::string& deviceId, int type, long long id, bool open,
                                     const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setInIoTOpenFlagWithIOTType(deviceId, type, id, open, callback);
}
bool win_setInIoTPropWithIOTType(const std::string& deviceId, int type, long long id, const std::string& prop,
                                 const WCallbackInterface<int>& callback)
{
    // The member must be called through the object: the function has the same name, so an
    // unqualified call here would call itself without end.
    return DEVICE_CONFIG->win_setInIoTPropWithIOTType(deviceId, type, id, prop, callback);
}
// Reports only the code of the package request. win_getDeviceChargePackage, declared in
// win_user.h, takes a package descriptor and is the one to use when the packages themselves are
// wanted.
bool win_getDeviceChargePackages(const std::string& deviceId, int value1, int value2,
                                 const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->getDeviceChargePackages(deviceId, value1, value2, callback);
}
bool win_playDeviceSoundFile(const std::string& deviceId, const std::string& file,
                             const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->playDeviceSoundFile(deviceId, file, callback);
}
bool win_getDeviceSoundFileList(const std::string& deviceId, int value, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->getDeviceSoundFileList(deviceId, value, callback);
}
bool win_deleteDeviceSoundFile(const std::string& deviceId, const std::string& file,
                               const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->deleteDeviceSoundFile(deviceId, file, callback);
}
bool win_playDeviceAlarmAudio(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->playDeviceAlarmAudio(deviceId, callback);
}
bool win_awakeLowPowerDevice(const std::string& deviceId, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->awakeLowPowerDevice(deviceId, callback);
}
bool win_setDeviceVolume(const std::string& deviceId, int volume, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setDeviceVolume(deviceId, volume, callback);
}
bool win_setMaxSessionCount(const std::string& deviceId, int count, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setMaxSessionCount(deviceId, count, callback);
}
bool win_setAcceptDevCallStatus(const std::string& deviceId, bool accept, const WCallbackInterface<int>& callback)
{
    return DEVICE_CONFIG->setAcceptDevCallStatus(deviceId, accept, callback);
}
// Takes no device id, so the registration is not limited to one device.
bool win_registerCustomDataMonitor(const WCallbackInterface<WCustomDataCallback>& callback)
{
    return DEVICE_CONFIG->registerCustomDataCallback(callback);
}
