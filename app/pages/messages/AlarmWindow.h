#pragma once

#include "BaseContentWindow.h"

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QStringList>

class AlarmDeviceEventListWidget;
class AlarmSidebarView;
class DateTimeLineEditFrame;
class IconButton;
class LineEditFrame;
class QComboBox;
class QTimer;

// The message page: one day's events of the devices checked in the side
// bar, filtered by type and face id, deleted singly or in bulk. Events come
// from AlarmEventManager, which the page polls after each load: 500 ms after
// it, then every second until every read has ended and five polls in a row
// after that found no change.
//
// Entering the page reloads today for every device and clears the filters;
// leaving it stops the polling and empties the list and the store. A
// deletion drops the rows at once; the store's answer is toasted, and a
// refused one refills the list from the store. While a read of a checked
// device is on its way, the list says that the day is loading instead of a
// count, and the polling goes on until every read has answered or failed
// (AlarmEventManager::kAnswerTimeoutMs at the latest), however late. A day
// whose events could not be read for some or all of the checked devices
// says so over the list, with Retry, and Search reads such a day again
// rather than filtering it. Retry reads the day the date picker shows, and
// the event types with it. The date picker's last day moves on at midnight.
// GUI thread only.
class AlarmWindow : public BaseContentWindow
{
    Q_OBJECT

public:
    explicit AlarmWindow(QWidget* parent = nullptr);
    ~AlarmWindow() override;

    // The polling's two intervals: after a load, and between polls. Tests
    // that do not look at the timing shorten them; the program keeps the
    // defaults.
    static void setPollIntervals(int afterLoadMs = 500, int betweenMs = 1000);

    void onEnter() override;
    void onLeave() override;
    void updateData() override;
    void updateData(const QDate& date);

    QDate currentDate() const { return m_currentDate; }
    bool isPolling() const;
    int missCount() const { return m_missCount; }
    AlarmSidebarView* sidebar() const { return m_sidebar; }
    AlarmDeviceEventListWidget* eventList() const { return m_eventList; }
    LineEditFrame* faceIdEdit() const { return m_faceIdEdit; }
    QComboBox* typeBox() const { return m_typeBox; }
    DateTimeLineEditFrame* dateEdit() const { return m_dateEdit; }
    IconButton* searchButton() const { return m_searchBtn; }
    IconButton* resetButton() const { return m_resetBtn; }
    IconButton* deleteButton() const { return m_deleteBtn; }
    // The event detail dialog while it is open.
    QDialog* detailDialog() const { return m_detailDialog; }

public slots:
    void onDataUpdateUpdateTimeout();
    void onDeviceCheckedChange();
    void onSearchBtnClicked();
    void onResetSearchBtnClicked();
    void onDeleteBtnClicked();
    void onEventDeletes(const QStringList& eventIdList);
    void onDeleteEventFinished(const QString& deviceId, const QDate& date);
    void onDeleteEventFailed(const QString& deviceId, const QDate& date);
    void onEventDetail(const QString& eventId);
    // The account's list became unread, or was read after all.
    void onDeviceNumChange();
    // Shows which of the checked devices' events could not be read.
    void showReadFailure();
    void onRetryRead();

private:
    void initView();
    void initConnect();
    void initData();
    void resetSearch();
    void rebuildTypeBox();
    // Offers the store's event types where they changed, keeping the type
    // picked, and lets the rows shown name their types anew.
    void followTypes();
    // Shows the store's events of the checked devices again.
    void refill();
    // Lets the date picker offer today, and again at the next midnight.
    void followToday();

    AlarmSidebarView* m_sidebar = nullptr;
    LineEditFrame* m_faceIdEdit = nullptr;
    QComboBox* m_typeBox = nullptr;
    DateTimeLineEditFrame* m_dateEdit = nullptr;
    IconButton* m_resetBtn = nullptr;
    IconButton* m_searchBtn = nullptr;
    IconButton* m_deleteBtn = nullptr;
    AlarmDeviceEventListWidget* m_eventList = nullptr;
    QDate m_currentDate;
    int m_missCount = 0;
    // The account's list was unread at the last count.
    bool m_listUnread = false;
    QTimer* m_timer = nullptr;
    QTimer* m_dayTimer = nullptr;
    QPointer<QDialog> m_detailDialog;
};
