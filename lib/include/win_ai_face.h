#ifndef KORVANE_WIN_AI_FACE_H
#define KORVANE_WIN_AI_FACE_H

#include <string>

#include "WCallbackInterface.h"
#include "client_sdk.h"

// The face library of AI devices: groups, face labels (named persons), face
// samples and their assignment to labels. The texts and numbers are passed to
// the SDK unchanged; their meaning (device, group, label, picture, page) is
// the SDK's.
//
// Every function registers the callback under a fresh request id and returns
// true when the SDK accepted the request; the answer then comes once, on an
// SDK thread (or as -1001 on a time-out thread). A refused request is answered
// only by its time-out, if it has one. Lists in answers (stru_COS_LIST* of
// stru_ZJ_AiFaceLabel_Node) belong to the SDK and are valid during the call
// only. Lists and labels handed in stay the caller's.

bool win_getAIGroupList(const std::string& text, const WCallbackInterface<stru_COS_LIST*>& callback);
bool win_changeAIGroupName(const std::string& text1, const std::string& text2, const std::string& text3,
                           const WCallbackInterface<int>& callback);
// The answer's text is the new group's id.
bool win_createAIGroup(const std::string& text1, const std::string& text2,
                       const WCallbackInterface<std::string>& callback);
bool win_deleteAiGroup(const std::string& text1, const std::string& text2, const WCallbackInterface<int>& callback);
bool win_setFaceLabel(const std::string& text, stru_ZJ_AiFaceLabel_Node* label,
                      const WCallbackInterface<int>& callback);
bool win_deleteFaceLabel(const std::string& text, stru_COS_LIST* labels, const WCallbackInterface<int>& callback);
bool win_getFaceLabelList(const std::string& text1, int value1, int value2, const std::string& text2,
                          const WCallbackInterface<stru_COS_LIST*>& callback);
bool win_getFaceSampleList(const std::string& text1, const std::string& text2,
                           const WCallbackInterface<stru_COS_LIST*>& callback);
bool win_setFaceSample(const std::string& text1, stru_COS_LIST* samples, const std::string& text2,
                       const WCallbackInterface<int>& callback);
bool win_addFaceSampleToLabel(const std::string& text1, const std::string& text2, const std::string& text3,
                              const std::string& text4, const WCallbackInterface<int>& callback);
bool win_deleteFaceSample(const std::string& text, stru_COS_LIST* samples, const WCallbackInterface<int>& callback);
// Sends the same request as win_deleteFaceSample: the SDK has no request of
// its own for deploying samples.
bool win_deployFaceSample(const std::string& text, stru_COS_LIST* samples, const WCallbackInterface<int>& callback);
// The answer's text is the cloud's id of the uploaded picture.
bool win_uploadFaceImageToCloud(const std::string& text1, const std::string& text2,
                                const WCallbackInterface<std::string>& callback);

#endif
