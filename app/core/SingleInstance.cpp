#include "SingleInstance.h"

#include "ConfigManager.h"

SingleInstance::SingleInstance(const QString& key)
    : m_path(ConfigManager::getInstance()->getConfigPath() + QStringLiteral("/") + key + QStringLiteral(".lock"))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::tryAcquire()
{
    if (isHeld())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Staleness by the owner's process alone, never by age: a long run keeps
    // its guard.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

void SingleInstance::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

bool SingleInstance::isHeld() const
{
    return m_lock && m_lock->isLocked();
}
