/*
 * Ties each type to a fixed name for Qt's queued signals; the string has to match the spelling in
 * the signal's signature, namespace included, because the type is looked up by that name.
 */
#include "MetaTypes.h"

#include "ConfigManager.h"
#include "GroupInfo.h"
#include "win_media_types.h"

#include <QVariant>

namespace MetaTypes {

void registerAll()
{
    qRegisterMetaType<GroupInfo>("GroupInfo");
    qRegisterMetaType<SplitScreenMode>("SplitScreenMode");
    qRegisterMetaType<TimeAxisType>("TimeAxisType");
    qRegisterMetaType<QVariant>("QVariant");
    qRegisterMetaType<win::PlayStatus>("win::PlayStatus");
    qRegisterMetaType<win::CodeStreamType>("win::CodeStreamType");
    qRegisterMetaType<win::PlayStreamType>("win::PlayStreamType");
    qRegisterMetaType<win::DeviceEventInfo>("win::DeviceEventInfo");
}

} // namespace MetaTypes
