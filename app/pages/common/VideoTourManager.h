#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class QTimer;

// The one video tour of the program: every interval each tour pane of the
// live grid is handed the next device of the tour's list, in cyclic order.
// Panes are named by their index in the grid (0..n-1); the tour knows no
// card. The grid answers sendGetPlayCardList (directly, for its return
// value), plays what sendHandOut hands each pane, ends the panes of
// sendStopPanes and removes the devices of sendRemovePlay; it reports panes
// that move or go with renumberPanes, and a pane the user closes with
// removePlayCard. The constructor installs isTouring() as the device model's
// touring query, so a touring device cannot be opened by hand.
//
// One device is never handed to two panes in one tick, and ids no longer on
// the account are skipped (they use up their turn).
//
// GUI thread only; a singleton that lives until the process ends.
class VideoTourManager : public QObject
{
    Q_OBJECT

public:
    // One pane's device for this tick.
    struct HandOut
    {
        int pane = -1;
        QString deviceId;
    };

    static VideoTourManager* getInstance();

    bool getTourState() const { return m_touring; }
    int getTourInterval() const { return m_interval; }
    // Written to the settings; a running tour keeps its period until the next
    // startTour.
    void setTourInterval(int seconds);

    QStringList getPlayDeviceList() const { return m_devices; }
    // The cursor is kept.
    void setPlayDeviceList(const QStringList& deviceIds);
    // Keeps the panes at these indexes that the grid has, in this order.
    void setPlayCardList(const QList<int>& cardIndexList);
    // The tour's panes, in list order.
    QList<int> getPlayCardList() const { return m_panes; }

    void startTour();
    void stopTour();
    // The pane leaves the tour; a tour left without panes stops.
    void removePlayCard(int index);
    // The grid moved its panes: each tour pane takes its new index from the
    // map, and one missing from it has gone and leaves the tour (a tour left
    // without panes stops).
    void renumberPanes(const QMap<int, int>& oldToNew);
    // False while no tour runs.
    bool isTouring(const QString& deviceId) const;

signals:
    // The indexes among these that name a pane of the grid.
    QList<int> sendGetPlayCardList(const QList<int>& cardIndexList);
    void sendRemovePlay(const QString& deviceId);
    // The whole tick at once: each pane plays its device and shows it as a
    // tour pane.
    void sendHandOut(const QVector<VideoTourManager::HandOut>& handOut);
    // The tour ended: these panes play normally again.
    void sendStopPanes(const QList<int>& panes);

public slots:
    void onTourTimeout();

private:
    VideoTourManager();

    QTimer* m_tourTimer = nullptr;
    bool m_touring = false;
    int m_interval = 15;
    int m_cursor = 0;
    QList<int> m_panes;
    QStringList m_devices;
};
