#ifndef KORVANE_H
#define KORVANE_H

// The whole public interface of libkorvane, in one include.

#include "WCallback.h"
#include "WCallbackInterface.h"
#include "WCallbackObject.h"
#include "WCallbackRecords.h"
#include "WJsonUtils.h"
#include "WMotionDetection.h"
#include "win_ai_face.h"
#include "win_alarm_types.h"
#include "win_device_config.h"
#include "win_device_log.h"
#include "win_device_manage.h"
#include "win_group.h"
#include "win_product_types.h"
#include "win_ptz.h"
#include "win_tf_card.h"
#include "win_types.h"
#include "win_user.h"

#endif
