#pragma once

#include "JobNotice.h"
#include "WVideoDownload.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class MediaVideoDownloadManager;

// One recording download: a time range of one device, from its storage card
// or the cloud, into a folder where the library names and writes the files.
// Made, owned and deleted by MediaVideoDownloadManager, on the GUI thread.
//
// The library calls the four overrides on its threads. They copy what they
// need and cross to the GUI thread through GuiThread, addressed to the
// manager with the job's id and serial; progress is coalesced.
class MediaDownloadInfo : public QObject, public WVideoDownload
{
    Q_OBJECT

public:
    MediaDownloadInfo(int id, const QString& deviceId, win::PlayStreamType type, QObject* parent = nullptr);
    // Stops a running download; no notice touches the job afterwards.
    ~MediaDownloadInfo() override;

    int getDownId() const { return m_id; }
    quint64 serial() const { return m_serial; }
    QString getDeviceId() const { return m_deviceId; }
    win::PlayStreamType getPlayType() const { return m_type; }
    // "yyyy-MM-dd HH:mm:ss~yyyy-MM-dd HH:mm:ss"; empty until the range is set.
    void setDownInfo(const QString& info) { m_info = info; }
    QString getDownInfo() const { return m_info; }
    QDateTime getStartTime() const { return m_start; }
    QDateTime getEndTime() const { return m_end; }
    QString getOutputPath() const { return m_outputPath; }

    // Stores the range and the folder; starts nothing.
    void downloadStreamByTime(const QDateTime& start, const QDateTime& end, const QString& outputPath);
    // False when the library declined (a download is held, no recording in
    // the range, no such folder, a storage card's camera offline).
    bool startDownload();
    // Set by the manager when the start was refused or a file failed: the
    // job is never started again, and stays listed until the user removes
    // it. The reason is for the user.
    bool isFailed() const { return m_failed; }
    QString getFailReason() const { return m_failReason; }
    // Stopped by the program, not failed (the device left the account): it
    // is also isFailed(), never started again, and its reason says why.
    bool isStopped() const { return m_stopped; }

    void onDownloadFileFinish(std::string path) override;
    void onDownloadFinish() override;
    void onDownloadProgressChange() override;
    void onDownloadFailed(int code) override;

private:
    friend class MediaVideoDownloadManager;

    const int m_id;
    const quint64 m_serial;
    const QString m_deviceId;
    const win::PlayStreamType m_type;
    QString m_info;
    QDateTime m_start;
    QDateTime m_end;
    QString m_outputPath;
    // Set by the manager when it files the job, before the first start.
    QPointer<MediaVideoDownloadManager> m_manager;
    ProgressFlag m_progress;
    // Runs while the job downloads; restarted by each notice (JobSilence).
    QTimer m_silence;
    bool m_failed = false;
    bool m_stopped = false;
    QString m_failReason;
};
