#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTimer;
class ReviewPlayCardWidget;

// The one video tour of the program: every interval each tour card of the
// live grid is handed the next device of the tour's list, in cyclic order.
// The grid answers sendGetPlayCardList (directly, for its return value) and
// sendRemovePlay; the cards play what they are handed. The constructor
// installs isTouring() as the device model's touring query, so a touring
// device cannot be opened by hand.
//
// The cards are guarded: a card that dies leaves the list (its destructor
// calls removePlayCard), and a pointer the grid never filled stays null and
// is skipped. One device is never handed to two cards in one tick, and ids
// no longer on the account are skipped (they use up their turn).
//
// GUI thread only; a singleton that lives until the process ends.
class VideoTourManager : public QObject
{
    Q_OBJECT

public:
    static VideoTourManager* getInstance();

    bool getTourState() const { return m_touring; }
    int getTourInterval() const { return m_interval; }
    // Written to the settings; a running tour keeps its period until the next
    // startTour.
    void setTourInterval(int seconds);

    QStringList getPlayDeviceList() const { return m_devices; }
    // The cursor is kept.
    void setPlayDeviceList(const QStringList& deviceIds);
    void setPlayCardList(const QList<ReviewPlayCardWidget*>& cards);
    // Asks the grid for the cards at these indexes (null where it has none).
    void setPlayCardList(const QList<int>& cardIndexList);
    // The "index" of each card that still exists, in list order.
    QList<int> getPlayCardList() const;

    void startTour();
    void stopTour();
    // Removes the card's first entry; a tour left without cards stops.
    void removePlayCard(ReviewPlayCardWidget* card);
    // False while no tour runs.
    bool isTouring(const QString& deviceId) const;

signals:
    QList<ReviewPlayCardWidget*> sendGetPlayCardList(const QList<int>& cardIndexList);
    void sendRemovePlay(const QString& deviceId);

public slots:
    void onTourTimeout();

private:
    VideoTourManager();

    QTimer* m_tourTimer = nullptr;
    bool m_touring = false;
    int m_interval = 15;
    int m_cursor = 0;
    QList<QPointer<ReviewPlayCardWidget>> m_cards;
    QStringList m_devices;
};
