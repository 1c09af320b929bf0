/*
 * Declares the single shared object through which face-library requests reach the SDK. Callers
 * take it from getInstance, call a request method with a descriptor and read the bool as accepted
 * or refused; the outcome comes later through the descriptor. The descriptor's type follows the
 * kind of answer: a list pointer for look-ups, a text for creating a group or uploading a picture,
 * an int for changes.
 */
#ifndef KORVANE_WAIFACEMANAGE_H
#define KORVANE_WAIFACEMANAGE_H

#include <mutex>
#include <string>

#include "WCallbackInterface.h"
#include "client_sdk.h"

// The face-library requests of AI devices. Stateless: each method registers
// the callback under a fresh request id, then sends the request.
class WAIFaceManage
{
public:
    // The class keeps ownership: callers must not delete the pointer, nor use it after clear.
    static WAIFaceManage* getInstance();
    static void clear();

    bool getAIGroupList(const std::string& text, const WCallbackInterface<stru_COS_LIST*>& callback);
    bool changeAIGroupName(const std::string& text1, const std::string& text2, const std::string& text3,
                           const WCallbackInterface<int>& callback);
    bool createAIGroup(const std::string& text1, const std::string& text2,
                       const WCallbackInterface<std::string>& callback);
    bool deleteAiGroup(const std::string& text1, const std::string& text2, const WCallbackInterface<int>& callback);
    bool setFaceLabel(const std::string& text, stru_ZJ_AiFaceLabel_Node* label,
                      const WCallbackInterface<int>& callback);
    bool deleteFaceLabel(const std::string& text, stru_COS_LIST* labels, const WCallbackInterface<int>& callback);
    bool getFaceLabelList(const std::string& text1, int value1, int value2, const std::string& text2,
                          const WCallbackInterface<stru_COS_LIST*>& callback);
    bool getFaceSampleList(const std::string& text1, const std::string& text2,
                           const WCallbackInterface<stru_COS_LIST*>& callback);
    bool setFaceSample(const std::string& text1, stru_COS_LIST* samples, const std::string& text2,
                       const WCallbackInterface<int>& callback);
    bool addFaceSampleToLabel(const std::string& text1, const std::string& text2, const std::string& text3,
                              const std::string& text4, const WCallbackInterface<int>& callback);
    bool deleteFaceSample(const std::string& text, stru_COS_LIST* samples, const WCallbackInterface<int>& callback);
    bool deployFaceSample(const std::string& text, stru_COS_LIST* samples, const WCallbackInterface<int>& callback);
    bool uploadFaceImageToCloud(const std::string& text1, const std::string& text2,
                                const WCallbackInterface<std::string>& callback);

private:
    // Private, so that outside code cannot build a second object next to the shared one.
    WAIFaceManage() = default;

    static WAIFaceManage* m_instance;
    // Guards m_instance only; the request methods run without it and may overlap on several
    // threads.
    static std::mutex m_mutex;
};

#endif
