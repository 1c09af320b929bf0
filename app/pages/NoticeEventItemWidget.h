#pragma once

#include "AlarmEventInfo.h"
#include "BaseListViewItemWidget.h"

#include <QTimer>

class BasicPushButton;
class IconLabel;
class QLabel;

// One event row of the notification pop-up: picture, type, time and the
// button that opens the message page. A second after it is given an event it
// wants that event's picture (sendPictureWanted); the row is reused for each
// newest event, which restarts the wait. GUI thread only.
class NoticeEventItemWidget : public BaseListViewItemWidget
{
    Q_OBJECT

public:
    explicit NoticeEventItemWidget(QWidget* parent = nullptr);

    void setAlarmEventInfo(const AlarmEventInfo& info);
    const AlarmEventInfo& alarmEventInfo() const { return m_info; }
    // Shows `picture` cut to the picture label with rounded corners; a null
    // picture leaves the placeholder.
    void updateImage(const QPixmap& picture);

    QString typeText() const;
    QString timeText() const;
    bool hasPicture() const;

signals:
    void sendShowAlarm();
    // The event picture queue (downAlarmPicture) is asked from here; its
    // finished notice reaches the pop-up's onImageDownFinished.
    void sendPictureWanted(const QString& deviceId, const QString& eventId, const QDateTime& start);

private slots:
    void onPictureTimeout();

private:
    AlarmEventInfo m_info;
    IconLabel* m_pictureLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    BasicPushButton* m_viewBtn = nullptr;
    QTimer m_pictureTimer {this};
    bool m_hasPicture = false;
};
