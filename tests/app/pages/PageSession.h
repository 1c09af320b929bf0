#pragma once

#include "../model/ModelSession.h"
#include "DeviceManager.h"

#include <memory>

// The demo account logged in for a page test, with its device table; stop()
// drops the table before the library stops, as logging out does. Start it
// in initTestCase() and stop it in cleanupTestCase().
class PageSession
{
public:
    bool start()
    {
        m_session = std::make_unique<ModelSession>();
        return ModelSession::loginDemo() && !DeviceManager::getInstance()->getDeviceInfoList().isEmpty();
    }

    void stop()
    {
        DeviceManager::clear();
        m_session.reset();
    }

private:
    std::unique_ptr<ModelSession> m_session;
};
