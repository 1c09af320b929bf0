/*
 * Sends face-library requests (groups, labels, samples and face pictures) to the SDK and leads the
 * answers back to the caller's descriptor. A call enters through a win_ function, fetches the
 * shared WAIFaceManage object and runs the method behind it, which wraps an SDK call in a lambda
 * for sendServiceRequest. That helper supplies the request id the SDK call needs, and its bool is
 * returned unchanged. The object keeps no request data; the shared state here is the instance
 * pointer and its mutex.
 */
#include "WAIFaceManage.h"

#include "WServiceRequest.h"
#include "win_ai_face.h"

// Null until the first getInstance call and again after clear; both functions touch it under
// m_mutex.
WAIFaceManage* WAIFaceManage::m_instance = nullptr;
std::mutex WAIFaceManage::m_mutex;

// The lock covers the test and the assignment together, so two threads arriving at once get the
// same object. It is released on return and does not cover the calls made through the pointer.
WAIFaceManage* WAIFaceManage::getInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance)
        m_instance = new WAIFaceManage();
    return m_instance;
}

// Calling this twice, or before any use, has no effect, since deleting a null pointer does
// nothing. A pointer obtained earlier must not be used afterwards.
void WAIFaceManage::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_instance;
    // Without this reset the next getInstance would hand out the deleted object instead of
    // building a new one.
    m_instance = nullptr;
}

// Shows the pattern of the requests here: sendServiceRequest gets the descriptor and a lambda, and
// calls the lambda with the id under which the answer will find that descriptor. The lambda
// captures by reference, so it relies on being run before this method returns and must not be
// stored.
bool WAIFaceManage::getAIGroupList(const std::string& text, const WCallbackInterface<stru_COS_LIST*>& callback)
{
    // Registering has to come before this SDK call: the answer arrives on an SDK thread and could
    // otherwise come while its id is still unknown.
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_Get_AIGroupList(id, text.c_str()); });
}

// True means no more than an accepted request; whether the name was changed is told by the int
// answer.
bool WAIFaceManage::changeAIGroupName(const std::string& text1, const std::string& text2, const std::string& text3,
                                      const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_Set_AIGroupInfo(id, text1.c_str(), text2.c_str(), text3.c_str()); });
}

// Answered with a text, unlike the change and delete requests. The descriptor's type must fit the
// kind of answer the SDK gives, or the answer would not find it.
bool WAIFaceManage::createAIGroup(const std::string& text1, const std::string& text2,
                                  const WCallbackInterface<std::string>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_Create_AIGroup(id, text1.c_str(), text2.c_str()); });
}

bool WAIFaceManage::deleteAiGroup(const std::string& text1, const std::string& text2,
                                  const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_Delete_AIGroup(id, text1.c_str(), text2.c_str()); });
}

// The label record is handed on by pointer, neither tested for null, copied nor freed here, so it
// stays the caller's.
bool WAIFaceManage::setFaceLabel(const std::string& text, stru_ZJ_AiFaceLabel_Node* label,
                                 const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) { return ZJ_AI_SetFaceLabel(id, text.c_str(), label); });
}

// The whole list goes out under one request id, so a single answer stands for the list and not for
// its separate entries.
bool WAIFaceManage::deleteFaceLabel(const std::string& text, stru_COS_LIST* labels,
                                    const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_AI_DeleteFaceLabel(id, text.c_str(), labels); });
}

// Both numbers are passed unchecked; zero or negative values reach the SDK as given.
bool WAIFaceManage::getFaceLabelList(const std::string& text1, int value1, int value2, const std::string& text2,
                                     const WCallbackInterface<stru_COS_LIST*>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_AI_GetFaceLabelList(id, text1.c_str(), value1, value2, text2.c_str());
    });
}

bool WAIFaceManage::getFaceSampleList(const std::string& text1, const std::string& text2,
                                      const WCallbackInterface<stru_COS_LIST*>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_AI_GetFaceListByGroupID(id, text1.c_str(), text2.c_str()); });
}

// The texts travel as C strings, so anything after an embedded zero byte does not reach the SDK.
bool WAIFaceManage::setFaceSample(const std::string& text1, stru_COS_LIST* samples, const std::string& text2,
                                  const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_AI_SetFaceInfo(id, text1.c_str(), samples, text2.c_str()); });
}

// Four parameters of the same type follow one another, so the compiler cannot catch a swapped
// pair. Keep their order equal in the win_ function, this method and the SDK call.
bool WAIFaceManage::addFaceSampleToLabel(const std::string& text1, const std::string& text2, const std::string& text3,
                                         const std::string& text4, const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback, [&](unsigned int id) {
        return ZJ_AddPicToLabel(id, text1.c_str(), text2.c_str(), text3.c_str(), text4.c_str());
    });
}

bool WAIFaceManage::deleteFaceSample(const std::string& text, stru_COS_LIST* samples,
                                     const WCallbackInterface<int>& callback)
{
    return sendServiceRequest(callback,
                              [&](unsigned int id) { return ZJ_AI_DeleteFaceInfo(id, text.c_str(), samples); });
}

bool WAIFaceManage::deployFaceSample(const std::string& text, stru_COS_LIST* samples,
                                     const WCallbackInterface<int>& callback)
{
    return deleteFaceSample(text, samples, callback);
}

// The result of the upload comes later, as the text in the descriptor's answer.
bool WAIFaceManage::uploadFaceImageToCloud(const std::string& text1, const std::string& text2,
                                           const WCallbackInterface<std::string>& callback)
{
    return sendServiceRequest(
        callback, [&](unsigned int id) { return ZJ_UploadAIFaceJpgToServer(id, text1.c_str(), text2.c_str()); });
}

// The exported functions fetch the object anew for each call instead of keeping the pointer, so a
// call made after clear works on a fresh object.
bool win_getAIGroupList(const std::string& text, const WCallbackInterface<stru_COS_LIST*>& callback)
{
    return WAIFaceManage::getInstance()->getAIGroupList(text, callback);
}

bool win_changeAIGroupName(const std::string& text1, const std::string& text2, const std::string& text3,
                           const WCallbackInterface<int>& callback)
{
    return WAIFaceManage::getInstance()->changeAIGroupName(text1, text2, text3, callback);
}

bool win_createAIGroup(const std::string& text1, const std::string& text2,
                       const WCallbackInterface<std::string>& callback)
{
    return WAIFaceManage::getInstance()->createAIGroup(text1, text2, callback);
}

bool win_deleteAiGroup(const std::string& text1, const std::string& text2, const WCallbackInterface<int>& callback)
{
    return WAIFaceManage::getInstance()->deleteAiGroup(text1, text2, callback);
}

bool win_setFaceLabel(const std::string& text, stru_ZJ_AiFaceLabel_Node* label, const WCallbackInterface<int>& callback)
{
    return WAIFaceManage::getInstance()->setFaceLabel(text, label, callback);
}

bool win_deleteFaceLabel(const std::string& text, stru_COS_LIST* labels, const WCallbackInterface<int>& callback)
{
    return WAIFaceManage::getInstance()->deleteFaceLabel(text, labels, callback);
}

bool win_getFaceLabelList(const std::string& text1, int value1, int value2, const std::string& text2,
                          const WCallbackInterface<stru_COS_LIST*>& callback)
{
    return WAIFaceManage::getInstance()->getFaceLabelList(text1, value1, value2, text2, callback);
}

bool win_getFaceSampleList(const std::string& text1, const std::string& text2,
                           const WCallbackInterface<stru_COS_LIST*>& callback)
{
    return WAIFaceManage::getInstance()->getFaceSampleList(text1, text2, callback);
}

bool win_setFaceSample(const std::string& text1, stru_COS_LIST* samples, const std::string& text2,
                       const WCallbackInterface<int>& callback)
{
    return WAIFaceManage::getInstance()->setFaceSample(text1, samples, text2, callback);
}

bool win_addFaceSampleToLabel(const std::string& text1, const std::string& text2, const std::string& text3,
                              const std::string& text4, const WCallbackInterface<int>& callback)
{
    return WAIFaceManage::getInstance()->addFaceSampleToLabel(text1, text2, text3, text4, callback);
}

bool win_deleteFaceSample(const std::string& text, stru_COS_LIST* samples, const WCallbackInterface<int>& callback)
{
    return WAIFaceManage::getInstance()->deleteFaceSample(text, samples, callback);
}

bool win_deployFaceSample(const std::string& text, stru_COS_LIST* samples, const WCallbackInterface<int>& callback)
{
    return WAIFaceManage::getInstance()->deployFaceSample(text, samples, callback);
}

bool win_uploadFaceImageToCloud(const std::string& text1, const std::string& text2,
                                const WCallbackInterface<std::string>& callback)
{
    return WAIFaceManage::getInstance()->uploadFaceImageToCloud(text1, text2, callback);
}
