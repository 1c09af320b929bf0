#pragma once

#include "AlarmEventInfo.h"
#include "MediaDownloadInfo.h"
#include "RecordVideoInfo.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

// The queue of recording downloads: numbers the jobs, runs at most two at a
// time in ascending id order, starts the next one when one ends, and relays
// progress to the download list and the playback toolbar. A job whose start
// is refused, whose download failed a file, or that heard nothing of the
// library for JobSilence's limit (its download is released, and with it its
// temporary files), fails: it is reported with its reason and stays listed,
// never started again, until the user removes it; the queue goes on with the
// next one, and the same range may be filed again. Only a download that
// wrote every file is reported finished. A notice that comes for a failed
// job is ignored, except that a file it names is removed: no file told after
// the failure stays beside the failed job. The jobs of a device that leaves
// the account (no longer shared, or deleted) stop: they are reported stopped
// with the reason and stay listed in the same way.
//
// GUI thread only. The manager owns its jobs and deletes a job when it leaves
// the table. A notice of the library reaches the manager only while the job
// that gave it is the one filed under its id: a stopped job's late finish
// never touches a newer job that got the same id, and a stopped job is never
// reported as finished. Ids restart at 100 once the table has emptied.
class MediaVideoDownloadManager : public QObject
{
    Q_OBJECT

public:
    explicit MediaVideoDownloadManager(QObject* parent = nullptr);
    // Stops and deletes every job.
    ~MediaVideoDownloadManager() override;

    // The process's manager, made on first use and never deleted.
    static MediaVideoDownloadManager* getInstance();

    // Files one download piece (from a storage card or the cloud) and starts
    // it when a place is free; returns its id.
    int addDownloadItem(const QString& deviceId, const QDateTime& start, const QDateTime& end, win::PlayStreamType type,
                        const QString& outputPath);
    // One job per download piece of the range, from the timeline's cached
    // day of `from`; returns how many were filed.
    int addDownloadGeneral(const QString& deviceId, const QDateTime& from, const QDateTime& to,
                           const QString& outputPath);
    // One job per download piece of the event's span.
    int addDownloadEvent(const AlarmEventInfo& event, const QString& outputPath);
    // The single-event form for each event, in list order.
    int addDownloadEvent(const QList<AlarmEventInfo>& events, const QString& outputPath);

    // A stretch of one device's recording to download.
    struct Range
    {
        QString deviceId;
        QDateTime from;
        QDateTime to;
    };
    // Reads the days of the ranges afresh (the timeline's list may have been
    // read while a recording of a range was still being made), then files
    // each range's pieces as addDownloadGeneral does. `filed` gets how many
    // were filed and the ranges that the recordings do not cover whole; it
    // runs on the GUI thread once the days are read (at most a few seconds
    // later), and not at all once `context` is gone or the timeline was
    // cleared meanwhile (a sign-out).
    void addDownloadFresh(const QList<Range>& ranges, const QString& outputPath, QObject* context,
                          std::function<void(int filed, const QList<Range>& cut)> filed);
    // Whether download pieces cover [from, to] whole: the first starts by
    // `from`, the last ends at `to`, and no gap lies between them (a couple
    // of seconds of slack for the seconds the lists count in).
    static bool coversWhole(const QList<RecordVideoInfo>& pieces, const QDateTime& from, const QDateTime& to);
    // Starts waiting jobs while places are free; a refused start fails its
    // job.
    void startTask();
    // False when the id is not filed; otherwise removes the job and lets the
    // next one start.
    bool stopDownload(int id);
    // Stops, deletes and unfiles the job; emits sendRemoveTask(id) in any case.
    void removeTask(int id);
    // Stops, deletes and unfiles every job (their temporary files go with
    // them), as when the account that filed them signs out.
    void clear();
    // The jobs downloading or waiting to start; a failed job is neither.
    int activeCount() const;

    QList<MediaDownloadInfo*> getDownInfoList() const { return m_table.values(); }
    MediaDownloadInfo* getDownInfo(int id) const { return m_table.value(id); }
    int getDownInfoId() const;
    int getMaxRunning() const { return m_maxRunning; }
    // Why the jobs filed from `firstId` on all failed; empty when one of
    // them did not fail, or none was filed.
    QString failureFrom(int firstId) const;

public slots:
    // Reports the filed job as finished, removes it and lets the next start;
    // an id that is not filed is ignored.
    void onDownloadFinished(int id, const QString& downInfo);
    // Fails the filed job that has not failed yet: releases its download,
    // reports it with `reason` and lets the next start; the job stays filed.
    void onDownloadFailed(int id, const QString& reason);
    // Stops every job of the device that is waiting or downloading: its
    // download is released (its temporary files go, the files it finished
    // stay), it is reported stopped and stays filed, never started again.
    void onDeviceLeft(const QString& deviceId);

signals:
    void sendAddDownloadTask(int dId);
    void sendStartTask(int did);
    void sendRemoveTask(int tId);
    void sendDownloadProgressChange(int dId);
    void sendDownloadFileFinished(QString filePath);
    void sendDownloadFinished(int dId, QString downInfo);
    void sendDownloadFailed(int dId, QString downInfo, QString reason);
    void sendDownloadStopped(int dId, QString downInfo, QString reason);

private:
    friend class MediaDownloadInfo;

    // The job's notices on arrival at the GUI thread.
    void jobProgress(int id, quint64 serial);
    void jobFileFinished(int id, quint64 serial, const QString& path);
    void jobFinished(int id, quint64 serial);
    void jobFailed(int id, quint64 serial, int code);
    // The job's silence watch ran out.
    void jobSilent(int id, quint64 serial);
    // Restarts the silence watch of a running job.
    static void heard(MediaDownloadInfo* job);
    // Marks the job failed and releases its download; no signal.
    void failJob(MediaDownloadInfo* job, const QString& reason);

    const int m_maxRunning = 2;
    QMap<int, MediaDownloadInfo*> m_table;
};
