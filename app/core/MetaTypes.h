#ifndef WARDEYE_METATYPES_H
#define WARDEYE_METATYPES_H

#include <QMetaType>

#include "win_types.h"

Q_DECLARE_METATYPE(win::DeviceEventInfo)

// The types that queued signals carry across threads, registered by the names
// the signals use: "GroupInfo", "SplitScreenMode", "TimeAxisType", "QVariant",
// "win::PlayStatus", "win::CodeStreamType", "win::PlayStreamType" and
// "win::DeviceEventInfo", in that order. Without it a queued signal with one
// of them is dropped at run time with a warning only.
//
// Call it once at start, on the GUI thread, before any window and before the
// library is started; calling it again does no harm.
namespace MetaTypes {
void registerAll();
}

#endif // WARDEYE_METATYPES_H
