/*
 * Withdraws an object's registrations from the hub, at the latest when it is destroyed.
 */
#include "WCallbackObject.h"

#include "WCallbackManage.h"

void WCallbackObject::removeCallback()
{
    WCallbackManage::getInstance()->removeFunc(this);
}

WCallbackObject::~WCallbackObject()
{
    removeCallback();
}
