#ifndef KORVANE_H
#define KORVANE_H

// The whole public interface of libkorvane, in one include.

#include "WCallback.h"
#include "WCallbackInterface.h"
#include "WCallbackObject.h"
#include "WCallbackRecords.h"
#include "WEventPictureDownload.h"
#include "WJsonUtils.h"
#include "WMediaRender.h"
#include "WMotionDetection.h"
#include "WPlayer.h"
#include "WVideoDownload.h"
#include "WVideoTransCoding.h"
#include "win_ai_face.h"
#include "win_alarm_types.h"
#include "win_device_config.h"
#include "win_device_log.h"
#include "win_device_manage.h"
#include "win_group.h"
#include "win_media_types.h"
#include "win_product_test.h"
#include "win_product_types.h"
#include "win_ptz.h"
#include "win_sdk_types.h"
#include "win_tf_card.h"
#include "win_types.h"
#include "win_user.h"

#endif
