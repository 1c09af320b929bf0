#pragma once

#include "win_types.h"

#include <QDateTime>
#include <QString>

#include <vector>

// One device event as the pages show it; a value type.
struct AlarmEventInfo
{
    QString deviceId;
    int playType = 0; // win::PlayStreamType of the source that reported it
    int eventType = 0;
    QString eventId;
    QString aiId;       // face events: the id of the first recognition result
    QString personName; // its name
    std::vector<win::EventAiReconInfo> aiReconList;
    QDateTime start;
    QDateTime end; // start + duration
    qint64 duration = 0; // seconds
};
