#ifndef KORVANE_WSERVICEREQUEST_H
#define KORVANE_WSERVICEREQUEST_H

#include <cstdint>
#include <utility>

#include "WCallbackInterface.h"
#include "WCallbackManage.h"
#include "client_sdk.h"

// The convention every asynchronous service request follows: a fresh request
// id, the caller's descriptor registered under it first (also when the SDK
// then refuses, so that a refusal ends through the descriptor's time-out),
// then the SDK request with that id. True when the SDK accepted (0).
//
// `send` receives the request id and returns the SDK's result.
template <typename T, typename Send>
bool sendServiceRequest(const WCallbackInterface<T>& callback, Send&& send)
{
    const int reqId = ZJ_GetOneReqId();
    WCallbackManage::getInstance()->addFunc(reqId, callback);
    return std::forward<Send>(send)(static_cast<unsigned int>(reqId)) == 0;
}

// The second step of a two-step request, sent from the SDK thread that
// answered the first: registered only while the caller's owner still has the
// link taken before the first step (it has not withdrawn since), and sent
// only when registered. True when the SDK accepted.
template <typename T, typename Send>
bool sendFollowUpRequest(std::uint64_t ownerLink, const WCallbackInterface<T>& callback, Send&& send)
{
    const int reqId = ZJ_GetOneReqId();
    if (!WCallbackManage::getInstance()->addFollowUp(ownerLink, reqId, callback))
        return false;
    return std::forward<Send>(send)(static_cast<unsigned int>(reqId)) == 0;
}

#endif
