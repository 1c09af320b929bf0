/*
 * Rotates a list of devices through a set of play cards. The device and card lists are set first;
 * startTour then clears those devices from the grid, starts the timer and runs the first tick, and
 * stopTour returns the cards to normal play. Each tick of onTourTimeout chooses devices from
 * m_cursor onwards, which keeps its place between ticks and tours.
 */
#include "VideoTourManager.h"

#include "ConfigManager.h"
#include "DeviceManager.h"
#include "ReviewPlayCardWidget.h"
#include "ReviewPlayerManager.h"

#include <QDebug>
#include <QSet>
#include <QTimer>

VideoTourManager* VideoTourManager::getInstance()
{
    static VideoTourManager* instance = new VideoTourManager();
    return instance;
}

VideoTourManager::VideoTourManager() : QObject(nullptr)
{
    m_tourTimer = new QTimer(this);
    connect(m_tourTimer, &QTimer::timeout, this, &VideoTourManager::onTourTimeout);
    m_interval = ConfigManager::getInstance()->getVideoTourInterval();
    // The instance is looked up when the query is asked, not here: getInstance must not be entered
    // again while this constructor is still running.
    DeviceManager::setTouringQuery(
        [](const QString& deviceId) { return VideoTourManager::getInstance()->isTouring(deviceId); });
}

void VideoTourManager::setTourInterval(int seconds)
{
    qInfo().noquote() << QStringLiteral("设置轮巡间隔时长") << seconds;
    m_interval = seconds;
    ConfigManager::getInstance()->setVideoTourInterval(seconds);
}

void VideoTourManager::setPlayDeviceList(const QStringList& deviceIds)
{
    m_devices = deviceIds;
}

void VideoTourManager::setPlayCardList(const QList<ReviewPlayCardWidget*>& cards)
{
    m_cards.clear();
    for (ReviewPlayCardWidget* card : cards)
        m_cards.append(QPointer<ReviewPlayCardWidget>(card));
}

void VideoTourManager::setPlayCardList(const QList<int>& cardIndexList)
{
    // Uses the signal's return value, which needs a direct connection; with no receiver the list
    // is empty and the tour has no cards.
    setPlayCardList(emit sendGetPlayCardList(cardIndexList));
}

QList<int> VideoTourManager::getPlayCardList() const
{
    QList<int> indexes;
    for (const QPointer<ReviewPlayCardWidget>& card : m_cards) {
        if (card)
            indexes.append(card->property("index").toInt());
    }
    return indexes;
}

void VideoTourManager::startTour()
{
    qInfo().noquote() << QStringLiteral("开始轮巡");
    // Set before the signals go out, so receivers that ask isTouring already get true for the
    // listed devices.
    m_touring = true;
    for (const QString& deviceId : qAsConst(m_devices)) {
        emit sendRemovePlay(deviceId);
        emit ReviewPlayerManager::getInstance()->sendDeviceTourState(deviceId, true);
    }
    // The interval is in seconds and the timer takes milliseconds: 15 becomes 15000. The direct
    // call below spares the first pictures that wait.
    m_tourTimer->start(m_interval * 1000);
    onTourTimeout();
}

void VideoTourManager::stopTour()
{
    m_touring = false;
    m_tourTimer->stop();
    // Iterates over a copy, so a change to m_cards during the loop cannot upset it.
    const QList<QPointer<ReviewPlayCardWidget>> cards = m_cards;
    for (const QPointer<ReviewPlayCardWidget>& card : cards) {
        if (card)
            card->stopTour();
    }
    qInfo().noquote() << QStringLiteral("结束轮巡");
    for (const QString& deviceId : qAsConst(m_devices))
        emit ReviewPlayerManager::getInstance()->sendDeviceTourState(deviceId, false);
}

void VideoTourManager::removePlayCard(ReviewPlayCardWidget* card)
{
    for (int i = 0; i < m_cards.size(); ++i) {
        // This also matches a card that is being destroyed: its destructor body runs before
        // QPointer is cleared.
        if (m_cards.at(i).data() == card) {
            m_cards.removeAt(i);
            if (m_cards.isEmpty())
                stopTour();
            return;
        }
    }
}

bool VideoTourManager::isTouring(const QString& deviceId) const
{
    return m_touring && m_devices.contains(deviceId);
}

void VideoTourManager::onTourTimeout()
{
    if (m_devices.isEmpty() || m_cards.isEmpty())
        return;

    // The whole tick is chosen before any card changes, so that no device is
    // handed to a card while another card of the tour still holds it.
    DeviceManager* model = DeviceManager::getInstance();
    QList<QPair<QPointer<ReviewPlayCardWidget>, QString>> handOut;
    QSet<QString> taken;
    for (const QPointer<ReviewPlayCardWidget>& card : qAsConst(m_cards)) {
        if (!card)
            continue;
        QString chosen;
        // Each card tries at most one full round of the list. With devices A, B, C, two cards and
        // the cursor at 0, the first tick gives A and B, the second C and A.
        for (int tries = 0; tries < m_devices.size() && chosen.isEmpty(); ++tries) {
            if (m_cursor >= m_devices.size())
                m_cursor = 0;
            const QString& deviceId = m_devices.at(m_cursor++);
            if (!taken.contains(deviceId) && model->exist(deviceId))
                chosen = deviceId;
        }
        if (chosen.isEmpty())
            continue;
        taken.insert(chosen);
        handOut.append({card, chosen});
    }

    // All changing cards let go first, because setPlayDevice refuses a device that still has a
    // pooled player.
    for (const auto& entry : qAsConst(handOut)) {
        if (entry.first && entry.first->getDeviceId() != entry.second)
            entry.first->removePlay();
    }
    for (const auto& entry : qAsConst(handOut)) {
        ReviewPlayCardWidget* card = entry.first.data();
        // startTour has to come second, since setPlayDevice resets the type to Normal.
        if (card && card->setPlayDevice(entry.second))
            card->startTour();
    }
}
