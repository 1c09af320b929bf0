#pragma once

#include "AlarmEventInfo.h"
#include "win_types.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QList>
#include <QPoint>
#include <QPointer>

class BaseListWidget;
class BasicLabel;
class IconButton;
class NoticeEventItemWidget;
class QTimer;
class QVBoxLayout;

// The card at the upper right of the main window that shows the newest
// device event, counts the others on a red badge and expands into a list
// filled a page of twenty at a time. The main window feeds it the notices,
// gives it its target position (setPos) and caps its height, so that the
// expanded list scrolls. Notices are held in memory only, until clear(),
// and only the newest kKeptNotices of them (the badge reads "99+" from a
// hundred on): an older one drops out with its row. The rows show the
// event's small picture; clear() also gives back the fetched pictures of its
// notices. GUI thread only.
class NotificationMessagePopup : public QFrame
{
    Q_OBJECT

public:
    explicit NotificationMessagePopup(QWidget* parent = nullptr);

    // Stores where the slide-in ends and starts the slide.
    void setPos(const QPoint& pos);
    void addEventNotice(const QString& deviceId, const win::DeviceEventInfo& eInfo);
    void addEventNotice(const AlarmEventInfo& info);

    // Newest first.
    const QList<AlarmEventInfo>& events() const { return m_events; }
    int loadedCount() const { return m_loadedCount; }
    BaseListWidget* listWidget() const { return m_listWidget; }
    NoticeEventItemWidget* singleItem() const { return m_singleItem; }
    BasicLabel* countBadge() const { return m_countLabel; }
    IconButton* expandButton() const { return m_expandBtn; }
    IconButton* closeButton() const { return m_closeBtn; }
    QPoint targetPos() const { return m_targetPos; }
    bool isSliding() const;

    static constexpr int kKeptNotices = 100;

signals:
    // The user chose to see the events; the pop-up has already cleared.
    void sendShowAlarmEvent();

public slots:
    // Empties the list and drops every notice, then hides.
    void clear();
    void onExpandBtnClicked(bool checked);
    void onListWidgetScroll(int value);
    // A fetched event picture: the row of that event when the list shows,
    // else the single item when it shows.
    void onImageDownFinished(const QString& fileId);
    void onShowAlarmEvent();
    void onOpacityTimeout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setCount(int count);
    void setOpacity(double opacity);
    void loadPage();
    void resizeToRows();
    // Drops the notices beyond kKeptNotices, and their rows.
    void dropOldest();
    NoticeEventItemWidget* makeRow(const AlarmEventInfo& info);

    QList<AlarmEventInfo> m_events;
    BaseListWidget* m_listWidget = nullptr;
    NoticeEventItemWidget* m_singleItem = nullptr;
    QFrame* m_headerFrame = nullptr;
    QFrame* m_mainFrame = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    // Whoever replaces the pop-up's effect deletes this one.
    QPointer<QGraphicsOpacityEffect> m_opacityEffect;
    BasicLabel* m_countLabel = nullptr;
    IconButton* m_closeBtn = nullptr;
    IconButton* m_expandBtn = nullptr;
    QTimer* m_slideTimer = nullptr;
    int m_slideInterval = 80;
    int m_loadedCount = 0;
    int m_pageSize = 20;
    bool m_loadingPage = false;
    QPoint m_targetPos;
};
