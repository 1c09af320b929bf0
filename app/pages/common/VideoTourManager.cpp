/*
 * Deals the devices of a list out to a set of grid panes, one round per timer tick. The lists are
 * set first; startTour then clears those devices from the grid, arms the timer and plays the first
 * round without waiting for it. The cursor carries over from round to round, and a running tour
 * whose last pane leaves stops itself.
 */
#include "VideoTourManager.h"

#include "ConfigManager.h"
#include "DeviceManager.h"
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
    // The query looks the singleton up when it is called, which must be after this constructor has
    // returned.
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
    // The cursor may now lie past the end; onTourTimeout wraps it before use.
    m_devices = deviceIds;
}

void VideoTourManager::setPlayCardList(const QList<int>& cardIndexList)
{
    // Without a grid to answer, no pane is kept.
    m_panes = emit sendGetPlayCardList(cardIndexList);
}

void VideoTourManager::startTour()
{
    qInfo().noquote() << QStringLiteral("开始轮巡");
    // Set before the signals, so isTouring already answers true to their slots.
    m_touring = true;
    for (const QString& deviceId : qAsConst(m_devices)) {
        emit sendRemovePlay(deviceId);
        emit ReviewPlayerManager::getInstance()->sendDeviceTourState(deviceId, true);
    }
    m_tourTimer->start(m_interval * 1000);
    onTourTimeout();
}

void VideoTourManager::stopTour()
{
    m_touring = false;
    m_tourTimer->stop();
    emit sendStopPanes(m_panes);
    qInfo().noquote() << QStringLiteral("结束轮巡");
    for (const QString& deviceId : qAsConst(m_devices))
        emit ReviewPlayerManager::getInstance()->sendDeviceTourState(deviceId, false);
}

void VideoTourManager::removePlayCard(int index)
{
    if (!m_panes.removeOne(index))
        return;
    if (m_panes.isEmpty())
        stopTour();
}

void VideoTourManager::renumberPanes(const QMap<int, int>& oldToNew)
{
    if (m_panes.isEmpty())
        return;
    // With panes 0 and 2 and a map of 0 to 1, pane 2 has gone and the list becomes {1}.
    QList<int> moved;
    for (int pane : qAsConst(m_panes)) {
        const auto it = oldToNew.constFind(pane);
        if (it != oldToNew.constEnd())
            moved.append(it.value());
    }
    m_panes = moved;
    if (m_panes.isEmpty())
        stopTour();
}

bool VideoTourManager::isTouring(const QString& deviceId) const
{
    return m_touring && m_devices.contains(deviceId);
}

void VideoTourManager::onTourTimeout()
{
    if (m_devices.isEmpty() || m_panes.isEmpty())
        return;

    // The whole tick is chosen before any pane changes, so that no device is
    // handed to a pane while another pane of the tour still holds it.
    DeviceManager* model = DeviceManager::getInstance();
    QVector<HandOut> handOut;
    QSet<QString> taken;
    for (int pane : qAsConst(m_panes)) {
        QString chosen;
        // One lap at most, so a pane ends its search even when no device is free. With A, B, C on
        // two panes the rounds are AB, CA, BC.
        for (int tries = 0; tries < m_devices.size() && chosen.isEmpty(); ++tries) {
            if (m_cursor >= m_devices.size())
                m_cursor = 0;
            const QString& deviceId = m_devices.at(m_cursor++);
            if (!taken.contains(deviceId) && model->exist(deviceId))
                chosen = deviceId;
        }
        // More panes than usable devices: this pane gets no entry in the round.
        if (chosen.isEmpty())
            continue;
        taken.insert(chosen);
        handOut.append({pane, chosen});
    }
    emit sendHandOut(handOut);
}
