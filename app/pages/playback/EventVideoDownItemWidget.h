#pragma once

#include "AlarmEventInfo.h"

#include <QPushButton>

class EventPictureRequest;
class IconLabel;
class QLabel;

// One event of the event download grid: its snapshot over a strip with the
// start time and the clip's length, and a round badge in the top right
// corner with the order in which it was checked (a white dot while
// unchecked). Checkable only while a recording of the day covers the event;
// otherwise disabled, its texts greyed, with a length of 0 seconds. The
// snapshot is asked for while the item is shown and withdrawn when it is
// hidden or goes before it came. GUI thread only.
class EventVideoDownItemWidget : public QPushButton
{
    Q_OBJECT

public:
    explicit EventVideoDownItemWidget(const AlarmEventInfo& info, QWidget* parent = nullptr);

    // n >= 1 shows the number; below 1 the white dot.
    void setCurSerial(int serial);
    int curSerial() const { return m_serial; }
    AlarmEventInfo getEventInfo() const { return m_info; }
    // Enables the item when a recording slice of the day covers the event,
    // from the timeline's cached day; a disabled item is unchecked.
    void updateCoverage();
    // Takes the first fetched picture of the event, if any.
    void onImageDownFinished();
    bool hasPicture() const;

    QLabel* badge() const { return m_badge; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* durationLabel() const { return m_durationLabel; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTime();
    void initView();
    void initData();

    const AlarmEventInfo m_info;
    int m_serial = 0;
    IconLabel* m_picture = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
    QLabel* m_badge = nullptr;
    EventPictureRequest* m_request = nullptr;
};
