#ifndef KORVANE_WIN_TYPES_H
#define KORVANE_WIN_TYPES_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Plain value records that the library fills from SDK records. They own all
// their texts and lists: nothing in them points into SDK memory. Where a
// member's meaning is the SDK's own, it is named by its position.

namespace win {

// One candidate identification of a recognised face.
struct EventAiIdentifyInfo
{
    double score = 0; // 0..1
    // Label text by language code (1 simplified Chinese, 2 English, 3 traditional Chinese).
    std::map<int, std::string> labels;
    // The label in the library's local language, else that of the smallest code.
    std::string label;
};

// One AI recognition inside an event.
struct EventAiReconInfo
{
    int number1 = 0; // for birds, the index of the event picture
    int number2 = 0;
    double box[4] = {0, 0, 0, 0}; // x, y, w, h as fractions of the picture
    std::string pictureId;        // the AI (face) picture id
    std::string text2;
    std::string personName; // the recognised person's name
    std::string text4;
    std::vector<EventAiIdentifyInfo> identifications; // highest score first
};

// One device event (alarm).
struct DeviceEventInfo
{
    int eventType = 0; // 100000 motion, 100001 human, 100002 face recognition, ...
    int number1 = 0;
    int number2 = 0;
    int number3 = 0;
    // True when the id came from the SDK's first id field, false when from the
    // second; writing the event back puts it into the same field.
    bool idKind = false;
    std::string eventId;
    std::string time; // "yyyy-MM-dd HH:mm:ss"
    std::string text;
    std::vector<EventAiReconInfo> recognitions;
};

// One lens of a camera.
struct LensProp
{
    int lensId = 0;
    bool flag = false;
    int number2 = 0; // 3 marks a lens of a special kind
    double value1 = 0; // the focal value; lenses are sorted by it, lowest first
    double value2 = 0;
    double value3 = 0;
    std::string name;
};

// The lens summary of one camera.
struct LensPropInfo
{
    // 0 plain, 1 one zoom lens, 2 several lenses, 3 one lens of the special kind.
    int kind = 0;
    uint16_t currentLensId = 0;
    uint16_t number2 = 0;
    bool flag = false;
    uint16_t number3 = 0;
    uint32_t number4 = 0;
    double value1 = 0;
    double value2 = 0;
    uint32_t number5 = 0;
    std::vector<LensProp> lenses;
};

// One SIM card of a 4G device.
struct SimCardInfo
{
    int number = 0;
    std::string text1;
    std::string text2;
};

// One event type that a device supports.
struct DeviceEventTypeInfo
{
    bool flag = false; // the program skips types whose flag is false
    int eventType = 0;
    int number = 0;
    bool flag2 = false;
    std::string name;
};

// A user's card. text9 is the display name, the text the program shows and
// changes.
struct UserVcardInfo
{
    bool flag = false;
    int number = 0;
    std::string text1; // the four 32-byte fields
    std::string text2;
    std::string text3;
    std::string text4;
    std::string text5; // the six 256-byte fields
    std::string text6;
    std::string text7;
    std::string text8;
    std::string text9;
    std::string text10;
};

} // namespace win

namespace win {

// The signed-in account, in the order of the SDK's owner-account record.
// text1 is the user id.
struct UserInfo
{
    int number = 0;
    std::string text1;
    std::string text2;
    std::string text3;
    std::string text4;
    std::string text5;
};

// Device event types that have a meaning of their own in the program; a
// device may report others, which are shown only by their name.
enum DeviceEventType : int {
    DeviceEventMotion = 100000,
    DeviceEventHuman = 100001,
    DeviceEventFaceRecognition = 100002,
    DeviceEventCall = 100100,
    DeviceEventDoorbellCall = 103401,
    DeviceEventVideoCall = 103700,
    DeviceEventBirdRecognition = 200002,
};

// A camera's picture orientation as the SDK counts it: old devices alternate
// 1 and 2, others 5 and 6, or 9 and 10 when bit value 8 is set.
enum CameraRotateType : int {
    CameraRotateNone = 0,
    CameraRotateOld1 = 1,
    CameraRotateOld2 = 2,
    CameraRotate5 = 5,
    CameraRotate6 = 6,
    CameraRotate9 = 9,
    CameraRotate10 = 10,
};

// Direction of the zoom motor.
enum CtrlLenFocalLengthDir : int {
    LenFocalLengthEnlarge = 1,
    LenFocalLengthLessen = 2,
};

} // namespace win

// One service package bought for a device.
struct WPackagesInfo
{
    uint32_t numbers[4] = {0, 0, 0, 0}; // numbers[0] == 2 marks a cloud package
    uint32_t number5 = 0;
    std::string text1;
    std::string text2;
    std::string text3; // never filled
    std::string text4;
    std::string text5;
    std::string text6; // never filled
    uint32_t number6 = 0;
};

#endif
