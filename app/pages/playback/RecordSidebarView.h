#pragma once

#include <QDate>
#include <QFrame>
#include <QString>

class DeviceListFailureView;
class DeviceSearchList;
class CalenderWidget;
class DeviceTreeWidget;
class IconButton;
class IconLabel;
class QLabel;
class QTimer;
class SearchLineEdit;

// The playback page's left column: a search box, the account's devices as a
// playback tree, their count, and a month calendar that marks the days with
// recordings and with events of the played device. A double click (or a
// found row's double click) asks the page to play a device; picking a day
// tells the page the day. It slides in and out in 20 ms steps of 45 px.
// GUI thread only.
class RecordSidebarView : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kWidth = 300;

    explicit RecordSidebarView(QWidget* parent = nullptr);

    // Rebuilds the search completion from the device table and selects today.
    void resetData();
    // The device whose days the calendar marks; empty: none.
    void setPlayDevice(const QString& deviceId);
    QString playDevice() const { return m_deviceId; }
    QDate getCurDate() const;
    // Selects `date` (the calendar reports a new day with
    // sendCurrentDateChange).
    void setCurrentDate(const QDate& date);

    void showSidebar();
    void hideSidebar();
    void showCalender();
    void hideCalender();

    SearchLineEdit* searchEdit() const { return m_searchEdit; }
    DeviceTreeWidget* tree() const { return m_tree; }
    DeviceSearchList* searchList() const { return m_searchList; }
    CalenderWidget* calender() const { return m_calender; }
    IconButton* layoutButton() const { return m_layoutBtn; }
    IconButton* expandButton() const { return m_expandBtn; }
    QString countText() const;
    // In place of the tree while the account's list is unread: the failure
    // and Retry.
    bool isListFailureShown() const;
    // The slide in progress: +45 showing, -45 hiding, 0 before the first.
    int slideStep() const { return m_slideStep; }
    bool isSliding() const;

signals:
    void sendDeviceClickPlay(const QString& deviceId);
    void sendCurrentDateChange(const QDate& date);

public slots:
    void onTimeout();
    void onCardBtnClicked(bool checked);
    void onSearchAccept(const QString& text);
    void onCalenderHideBtnClicked();
    void onExpandBtnClicked();
    void onDeviceNumChange();
    void onDeviceStateChange(const QString& deviceId, bool playing);
    void onRecordCalenderUpdate(const QString& deviceId);

private:
    void initView();
    void initConnect();
    void initData();
    void updateCompleter();
    // Marks the calendar with the played device's days of recordings and
    // events; the store asks for what it has not cached and reports later.
    void updateRecordCalender();

    QString m_deviceId;
    SearchLineEdit* m_searchEdit = nullptr;
    IconButton* m_layoutBtn = nullptr;
    IconLabel* m_tipIcon = nullptr;
    QLabel* m_countLabel = nullptr;
    QWidget* m_expandBar = nullptr;
    IconButton* m_expandBtn = nullptr;
    DeviceTreeWidget* m_tree = nullptr;
    DeviceSearchList* m_searchList = nullptr;
    DeviceListFailureView* m_failureView = nullptr;
    CalenderWidget* m_calender = nullptr;
    QTimer* m_slideTimer = nullptr;
    int m_slideStep = 0;
};
