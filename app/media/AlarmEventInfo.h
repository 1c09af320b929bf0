#pragma once

#include "win_types.h"

#include <QDateTime>
#include <QString>

#include <vector>

// One device event as the pages show it.
struct AlarmEventInfo
{
    QString deviceId;
    int playType = 0;  // win::PlayStreamType of the source that reported it
    int eventType = 0; // 100002 face recognition
    QString eventId;
    QString aiId; // face events: the picture id of the first recognition
    QString personName;
    std::vector<win::EventAiReconInfo> aiReconList;
    QDateTime start;
    QDateTime end;       // start + duration
    qint64 duration = 0; // seconds: 30, or 15 for a low-power device
};
