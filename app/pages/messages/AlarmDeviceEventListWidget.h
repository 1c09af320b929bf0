#pragma once

#include "AlarmEventInfo.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class AlarmDeviceEventItemWidget;
class BaseListWidget;
class FailureRetryView;
class IconButton;
class QComboBox;
class QLabel;
class SpinLineEdit;

// The message page's table: one day's events of the checked devices, newest
// first, filtered by event type and exact face id, a page of 10, 20 or 30
// rows at a time. The records belong to AlarmEventManager's store and stay
// valid until its next clearData; the owner clears this list before it
// clears the store. The list never deletes events itself: a row's delete
// button is reported with sendItemDeletes, and the owner drops the rows with
// deleteEvent once the user confirmed. Rows exist for the current page only:
// a change of page, filter or size hands the rows the page's events (rows
// are added or dropped only where the count changes); new data and
// clearList drop them all. Where the events of some of the devices shown
// could not be read, a line says so above the rows, with Retry; where none
// could be, it stands in place of the rows and the count is not shown;
// while some are still being read, the total says so instead of a count.
// GUI thread only.
class AlarmDeviceEventListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AlarmDeviceEventListWidget(QWidget* parent = nullptr);

    // Takes the records, then sorts and shows them from the event loop; the
    // sort reads the records held when it runs, so a clearData or another
    // setAlarmData in between wins.
    void setAlarmData(const QList<AlarmEventInfo*>& events);
    // -1: every type. Neither filter applies until performSearch().
    void setEventId(int eventType);
    void setFaceId(const QString& faceId);
    void performSearch();
    void clearData();
    void clearList();
    // `failed` of the `shown` devices could not be read; 0 hides the line.
    void setReadFailure(int failed, int shown);
    // Some of the devices shown are still being read: the total says that
    // the day is loading instead of a count.
    void setLoading(bool loading);
    FailureRetryView* failureView() const { return m_failureView; }
    BaseListWidget* listWidget() const { return m_listWidget; }
    // Drops the events from the list and rebuilds the current page.
    void deleteEvent(const QStringList& eventIds);
    // The checked rows of the current page, in row order.
    QStringList getCheckedEvent() const;
    bool isAllChecked() const;

    void setPageSize(int size);
    // Below 0: nothing; the current page again only when forced.
    void setPageIndex(int index, bool force);

    int pageIndex() const { return m_pageIndex; }
    int pageSize() const { return m_pageSize; }
    int shownCount() const { return m_showEvents.size(); }
    QList<AlarmDeviceEventItemWidget*> rows() const;
    QLabel* totalLabel() const { return m_totalLabel; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QComboBox* pageSizeBox() const { return m_pageSizeBox; }
    IconButton* previousButton() const { return m_preBtn; }
    IconButton* nextButton() const { return m_nextBtn; }
    IconButton* allSelectButton() const { return m_allSelectBtn; }
    SpinLineEdit* pageEdit() const { return m_pageEdit; }

signals:
    void sendItemDeletes(QStringList eventIdList);
    // A row's details button: the owner opens the event.
    void sendItemDetail(QString eventId);
    // Retry on the failure line: the owner reads the failed devices again.
    void sendRetryRead();

public slots:
    void onGroupComboBoxClicked(int index);
    void onPrePageBtnClicked();
    void onNextPageBtnClicked();
    void onPageEditAccept(const QString& text);
    void onAllSelectBtnClicked(bool checked);
    void onItemChecked(const QString& eventId, bool checked);
    void onItemDelete(const QString& eventId);
    void onDownFinished(const QString& fileId);

private:
    void initView();
    void initData();
    void updateDisplayData();
    void updateCurPageLabel();
    void updateTotalLabel(int total);
    void removeEvent(const QString& eventId);
    // Makes the list hold `count` rows, keeping those it has.
    void fitRows(int count);

    IconButton* m_allSelectBtn = nullptr;
    BaseListWidget* m_listWidget = nullptr;
    FailureRetryView* m_failureView = nullptr;
    // No device shown could be read: the count is unknown.
    bool m_nothingRead = false;
    bool m_loading = false;
    // The current page's rows, in the list's order.
    QList<AlarmDeviceEventItemWidget*> m_rows;
    QList<AlarmEventInfo*> m_allEvents;
    QList<AlarmEventInfo*> m_showEvents;
    QLabel* m_totalLabel = nullptr;
    QComboBox* m_pageSizeBox = nullptr;
    IconButton* m_preBtn = nullptr;
    IconButton* m_nextBtn = nullptr;
    QLabel* m_pageLabel = nullptr;
    SpinLineEdit* m_pageEdit = nullptr;
    int m_eventType = -1;
    QString m_faceId;
    int m_pageSize = 10;
    int m_pageIndex = -1;
};
