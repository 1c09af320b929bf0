#ifndef KORVANE_WGROUPMANAGE_H
#define KORVANE_WGROUPMANAGE_H

#include <mutex>

#include "WCallbackInterface.h"

// Groups and sharing. So far: the group-update monitor.
class WGroupManage
{
public:
    static WGroupManage* getInstance();
    static void clear();

    bool registerGroupUpdateMonitor(const WCallbackInterface<int>& callback);

private:
    WGroupManage() = default;

    static WGroupManage* m_instance;
    static std::mutex m_mutex;
};

#endif
