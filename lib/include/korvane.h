#ifndef KORVANE_H
#define KORVANE_H

// The whole public interface of libkorvane, in one include.

#include "WCallback.h"
#include "WCallbackInterface.h"
#include "WCallbackObject.h"
#include "WJsonUtils.h"
#include "win_ai_face.h"
#include "win_alarm_types.h"
#include "win_user.h"

#endif
