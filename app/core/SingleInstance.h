#ifndef WARDEYE_SINGLEINSTANCE_H
#define WARDEYE_SINGLEINSTANCE_H

#include <QLockFile>
#include <QString>

#include <memory>

// Lets one copy of the program run per user. The guard is a lock file named
// "<key>.lock" in the configuration folder (the copies would share it),
// holding the owner's process id. A lock left by a copy that crashed or was
// killed names a process that no longer exists and is taken over, so such a
// copy never locks the user out.
//
// GUI thread only; build it after the application's names are set.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& key);
    ~SingleInstance();

    // True when this process now holds the guard (or held it already);
    // false while another live copy holds it.
    bool tryAcquire();
    // Gives the guard up, so that a copy started now can run.
    void release();
    bool isHeld() const;
    QString lockPath() const { return m_path; }

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

#endif // WARDEYE_SINGLEINSTANCE_H
