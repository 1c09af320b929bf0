/*
 * Declares the one shared object for formatting a device's TF card and reading its details, both
 * answered through a callback.
 */
#ifndef KORVANE_WTFCARDMANAGE_H
#define KORVANE_WTFCARDMANAGE_H

#include <mutex>
#include <string>

#include "WCallbackInterface.h"
#include "WCallbackRecords.h"

// A device's storage (TF) card. Stateless; any thread may call it.
class WTfCardManage
{
public:
    static WTfCardManage* getInstance();
    // Ends the life of the object that getInstance returned, so fetch it again afterwards.
    static void clear();

    bool formatTFCard(const std::string& deviceId, const WCallbackInterface<int>& callback);
    bool getTFCardInfo(const std::string& deviceId, const WCallbackInterface<WTfCardInfoCallback>& callback);

private:
    WTfCardManage() = default;

    static WTfCardManage* m_instance;
    static std::mutex m_mutex;
};

#endif
