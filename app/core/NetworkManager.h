#ifndef WARDEYE_NETWORKMANAGER_H
#define WARDEYE_NETWORKMANAGER_H

#include <QObject>

// The online state the login pages consult before they send a request.
// Nothing is probed: the program is always online, and the state-change
// signal is never emitted. GUI thread only; a singleton created on the first
// getInstance() and never deleted.
class NetworkManager : public QObject
{
    Q_OBJECT
public:
    static NetworkManager* getInstance();
    ~NetworkManager() override;

    bool isNetWorkOnline() const { return true; }

signals:
    void sendNetOnlineStateChange(bool online);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    explicit NetworkManager(QObject* parent = nullptr);

    static NetworkManager* m_instance;
};

#endif // WARDEYE_NETWORKMANAGER_H
