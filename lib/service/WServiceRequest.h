#ifndef KORVANE_WSERVICEREQUEST_H
#define KORVANE_WSERVICEREQUEST_H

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

#endif
