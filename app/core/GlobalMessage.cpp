/*
 * Hands out one lazily built signal hub; the unlocked null check assumes GUI-thread callers.
 */
#include "GlobalMessage.h"

GlobalMessage* GlobalMessage::m_instance = nullptr;

GlobalMessage* GlobalMessage::getInstance()
{
    if (!m_instance)
        m_instance = new GlobalMessage();
    return m_instance;
}

GlobalMessage::GlobalMessage(QObject* parent) : QObject(parent) {}
