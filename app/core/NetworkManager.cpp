/*
 * Creates the one instance on first request, without a parent that could delete it, and leaves
 * timer events to QObject.
 */
#include "NetworkManager.h"

NetworkManager* NetworkManager::m_instance = nullptr;

NetworkManager* NetworkManager::getInstance()
{
    if (!m_instance)
        m_instance = new NetworkManager();
    return m_instance;
}

NetworkManager::NetworkManager(QObject* parent) : QObject(parent) {}

NetworkManager::~NetworkManager() = default;

void NetworkManager::timerEvent(QTimerEvent* event)
{
    QObject::timerEvent(event);
}
