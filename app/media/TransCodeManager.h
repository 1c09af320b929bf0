#pragma once

#include "TransCodeInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The queue of MP4 conversions of the Transcoding page: one job per input
// file, numbered, at most three converting at a time in ascending id order,
// the next one started when one ends. A failed job stays listed, no longer
// converting and never started again, until the user stops it. A job that
// hears nothing of the library for JobSilence's limit fails the same way: its
// conversion is stopped, and with it go its temporary files. A failed job
// tells why (TransCodeInfo::getFailure): its silence, an output folder that
// took no more, or else its input file.
//
// GUI thread only. The manager owns its jobs and deletes a job when it leaves
// the table. A notice of the library reaches the manager only while the job
// that gave it is the one filed under its id. Ids restart at 100 once the
// table has emptied.
class TransCodeManager : public QObject
{
    Q_OBJECT

public:
    explicit TransCodeManager(QObject* parent = nullptr);
    // Stops and deletes every job.
    ~TransCodeManager() override;

    // The process's manager, made on first use and never deleted.
    static TransCodeManager* getInstance();

    void addTransTask(const QStringList& files, const QString& outputFolder);
    // Files one conversion and starts it when a place is free; returns its id.
    int addTaskItem(const QString& file, const QString& outputFolder);
    // Starts waiting jobs while places are free.
    void startTask();
    // Stops and removes a filed job, then lets the next one start.
    void stopTask(int id);
    // Deletes and unfiles the job; emits sendRemoveTask(id) in any case.
    void removeTask(int id);
    // Stops, deletes and unfiles every job (their temporary files go with
    // them), as when the account that filed them signs out.
    void clear();
    // The jobs converting or waiting to start; a failed job is neither.
    int activeCount() const;

    TransCodeInfo* getTransInfo(int id) const { return m_table.value(id); }
    QList<TransCodeInfo*> getTransInfoList() const { return m_table.values(); }
    int getTaskId() const;
    int getMaxRunning() const { return m_maxRunning; }

public slots:
    // For a filed job: reports it finished, removes it, lets the next start.
    void onTaskFinished(int id, const QString& info);
    // For a filed job: reports the failure and lets the next start; the job
    // stays filed.
    void onTransFailed(int id, const QString& info);

signals:
    void sendAddTask(int tId);
    void sendRemoveTask(int tId);
    void sendTaskProgressChange(int tId);
    void sendTaskFileFinished(int tId, QString filePath);
    void sendTaskFinished(int tId, QString info);
    void sendTransFailed(int tId, QString info);

private:
    friend class TransCodeInfo;

    // The job's notices on arrival at the GUI thread.
    void jobProgress(int id, quint64 serial);
    void jobFileFinished(int id, quint64 serial, const QString& path);
    void jobFinished(int id, quint64 serial);
    void jobFailed(int id, quint64 serial);
    // The job's silence watch ran out.
    void jobSilent(int id, quint64 serial);
    // Restarts the silence watch of a converting job.
    static void heard(TransCodeInfo* job);

    const int m_maxRunning = 3;
    QMap<int, TransCodeInfo*> m_table;
};
