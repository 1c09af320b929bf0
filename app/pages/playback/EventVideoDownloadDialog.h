#pragma once

#include "AlarmEventInfo.h"
#include "BaseDialog.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

class EventVideoDownItemWidget;
class LineEditFrame;
class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QScrollArea;

// Lets the user check up to 10 events of one device and one day, shown as a
// grid of five columns loaded 20 at a time as the list is scrolled to its
// end, and the folder to save to; OK queues the checked events' downloads.
// Badges number the checked items in the order they were checked. For today
// the day's recordings are fetched again first (events recorded just now
// become checkable) and the grid fills a second later. OK stays open, with a
// toast that says why, while the folder cannot take files, no event is
// checked or none of them was recorded; it closes accepted once at least one
// job was queued (queuedCount), after the day's recordings were read afresh
// (a moment later), telling the caller when the recordings cover some of the
// checked events only in part (shortfall). A folder chosen here is kept even when the
// dialog is cancelled. Run on the caller's stack with exec(). GUI thread
// only.
class EventVideoDownloadDialog : public BaseDialog
{
    Q_OBJECT

public:
    EventVideoDownloadDialog(const QString& deviceId, const QDate& date, QWidget* parent = nullptr);

    // The checked events in checking order.
    QList<AlarmEventInfo> getCheckedEventList() const;
    // The folder text, trimmed.
    QString getDirPath() const;
    // The jobs OK queued; 0 until the dialog was accepted.
    int queuedCount() const { return m_queued; }
    // Once accepted: what to tell instead of a plain start when the
    // recordings cover some checked events only in part; else empty.
    QString shortfall() const { return m_shortfall; }

    static constexpr int kMaxChecked = 10;
    static constexpr int kPageSize = 20;
    static constexpr int kColumns = 5;

    // In the order they were added.
    QList<EventVideoDownItemWidget*> items() const;
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QGridLayout* grid() const { return m_grid; }
    LineEditFrame* folderField() const { return m_folderField; }

public slots:
    // The next page of the day's cached events.
    void loadData();
    void onFilePathBtnClicked();
    void onItemClicked(QAbstractButton* button, bool checked);
    void onScrollValueChange(int value);
    void onImageDownFinished(const QString& fileId);

protected slots:
    void onOkBtnClicked() override;

private:
    void initView();
    void initConnect();
    void initData();
    // The first page while the grid is empty: at opening (for today after
    // the refresh's delay), and when the day's events arrive.
    void loadFirstPage();
    void updateItemSerial();

    const QString m_deviceId;
    const QDate m_date;
    int m_queued = 0;
    // OK is reading the day afresh before it queues.
    bool m_filing = false;
    QString m_shortfall;
    QButtonGroup* m_group = nullptr;
    QList<QPointer<EventVideoDownItemWidget>> m_checked;
    QScrollArea* m_scrollArea = nullptr;
    QGridLayout* m_grid = nullptr;
    LineEditFrame* m_folderField = nullptr;
};
