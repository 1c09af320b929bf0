/*
 * Declares a lazily created singleton whose one request collects a device's log and takes a
 * callback for the result.
 */
#ifndef KORVANE_WLOGMANAGE_H
#define KORVANE_WLOGMANAGE_H

#include <mutex>
#include <string>

#include "WCallbackInterface.h"

// Device log collection. Stateless; any thread may call it.
class WLogManage
{
public:
    static WLogManage* getInstance();
    static void clear();

    bool downloadDeviceLogFile(const std::string& deviceId, const std::string& text,
                               const WCallbackInterface<int>& callback);

private:
    // Private, so outside code cannot construct its own.
    WLogManage() = default;

    static WLogManage* m_instance;
    static std::mutex m_mutex;
};

#endif
