#pragma once

#include "ConfigManager.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QWidget>

class IconButton;
class MenuButton;
class MenuWidget;
class RecordTimeAxisWidget;

// The strip of the playback page that holds the time axis with its page
// buttons and its span menu. It keeps which device, day and event type the
// axis shows and fetches the day's recording and event slices from the
// timeline store whenever one of them changes or the store reports new data
// for that device and day; the page's time operations pass through to the
// axis. GUI thread only.
class RecordTimeToolView : public QWidget
{
    Q_OBJECT

public:
    explicit RecordTimeToolView(QWidget* parent = nullptr);
    ~RecordTimeToolView() override;

    void setCurrentDate(const QDate& date);
    QDate currentDate() const { return m_date; }
    void setPlayDevice(const QString& deviceId);
    QString playDevice() const { return m_deviceId; }
    // -1: events of every type. The type shown already reloads nothing.
    void setDisplayEventId(int eventType);
    int displayEventId() const { return m_eventType; }

    QDateTime getCurScaleLineTime() const;
    void setCurrentPlayTime(const QDateTime& time);
    QDateTime getNextEventStartTime() const;
    void shiftingTime(int seconds);
    bool isEventVideo() const;

    RecordTimeAxisWidget* timeAxis() const { return m_axis; }
    IconButton* previousButton() const { return m_previousBtn; }
    IconButton* nextButton() const { return m_nextBtn; }
    MenuButton* spanButton() const { return m_spanBtn; }

signals:
    void sendSeekPlayTime(const QDateTime& time);
    void sendPlayDateChange(const QDate& date);

public slots:
    void onTimeTypeChange(int minutes);
    void onRecordVideoUpdate(const QString& deviceId, const QDate& date);
    void onEventVideoUpdate(const QString& deviceId, const QDate& date);

private:
    // Hands the day's slices and events (of the shown type) to the axis; the
    // store asks for what it has not cached and reports it later.
    void updateRecordTime();

    QString m_deviceId;
    QDate m_date;
    int m_eventType = -1;
    RecordTimeAxisWidget* m_axis = nullptr;
    IconButton* m_previousBtn = nullptr;
    IconButton* m_nextBtn = nullptr;
    MenuButton* m_spanBtn = nullptr;
    MenuWidget* m_spanMenu = nullptr;
};
