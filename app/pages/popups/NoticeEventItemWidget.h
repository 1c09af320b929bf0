#pragma once

#include "AlarmEventInfo.h"
#include "BaseListViewItemWidget.h"
#include "EventPictureRequest.h"

#include <QTimer>

class BasicPushButton;
class IconLabel;
class QLabel;

// One event row of the notification pop-up: picture, type, time and the
// button that opens the message page. A second after it is given an event it
// asks PictureDownloadManager for that event's picture; the row is reused for
// each newest event, which withdraws the earlier ask and restarts the wait.
// A row that goes while its picture is on the way withdraws its ask. GUI
// thread only.
class NoticeEventItemWidget : public BaseListViewItemWidget
{
    Q_OBJECT

public:
    explicit NoticeEventItemWidget(QWidget* parent = nullptr);

    void setAlarmEventInfo(const AlarmEventInfo& info);
    const AlarmEventInfo& alarmEventInfo() const { return m_info; }
    // Shows the event's first fetched picture cut to the picture label with
    // rounded corners; without one the placeholder stays.
    void updateImage();
    // Shows `picture` in the same way; a null one is ignored.
    void updateImage(const QPixmap& picture);
    // Stops the wait and withdraws the ask for the event's picture.
    void cancelPicture();

    QString typeText() const;
    QString timeText() const;
    bool hasPicture() const;

signals:
    void sendShowAlarm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onPictureTimeout();

private:
    // The type name cut to its label's width, with "…" where it was cut.
    void showTypeName();

    AlarmEventInfo m_info;
    QString m_typeName;
    IconLabel* m_pictureLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    BasicPushButton* m_viewBtn = nullptr;
    QTimer m_pictureTimer {this};
    EventPictureRequest m_pictureRequest {this};
    bool m_hasPicture = false;
};
