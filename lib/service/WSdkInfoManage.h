#ifndef KORVANE_WSDKINFOMANAGE_H
#define KORVANE_WSDKINFOMANAGE_H

#include <functional>
#include <mutex>
#include <string>

// The library's version text and the host's one log sink.
//
// The sink is replaced from the host's thread while library threads log, so
// it lives under m_logMutex; sendLog calls a copy outside the lock, which lets
// the sink log again or be replaced while it runs.
class WSdkInfoManage
{
public:
    using LogMonitor = std::function<void(int, const std::string&)>;

    static WSdkInfoManage* getInstance();
    static void clear();

    void registerLogMonitor(LogMonitor monitor);
    // Calls the sink on the caller's thread; nothing without a sink.
    void sendLog(int level, const std::string& text);
    std::string getVersion() const;

private:
    WSdkInfoManage() = default;

    static WSdkInfoManage* m_instance;
    static std::mutex m_mutex;

    const std::string m_version = "3.2.1";
    LogMonitor m_logMonitor;
    std::mutex m_logMutex;
};

#endif
