#pragma once

#include "JobNotice.h"
#include "WVideoTransCoding.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class TransCodeManager;

// One MP4 conversion: a storage-card file copied to the computer, converted
// by the library into an MP4 file in a folder. Made, owned and deleted by
// TransCodeManager, on the GUI thread.
//
// The library calls the four overrides on its threads. They copy what they
// need and cross to the GUI thread through GuiThread, addressed to the
// manager with the job's id and serial; progress is coalesced.
class TransCodeInfo : public QObject, public WVideoTransCoding
{
    Q_OBJECT

public:
    explicit TransCodeInfo(int id, QObject* parent = nullptr);
    // Stops a running conversion; no notice touches the job afterwards.
    ~TransCodeInfo() override;

    int getTaskId() const { return m_id; }
    quint64 serial() const { return m_serial; }

    using WVideoTransCoding::videoTransCodingToMap4;
    // Stores the input file and the output folder; starts nothing.
    void videoTransCodingToMap4(const QString& file, const QString& outputFolder);
    QString getFilePath() const { return m_filePath; }
    // The input file's name without its folder.
    QString getFileName() const;
    QString getOutputFolder() const { return m_outputFolder; }
    // False when the library declined; the job may be started again later.
    bool startTask();
    // Also true once the manager failed the job for its silence (JobSilence).
    bool isTransFailed() override;

    // Why a failed conversion failed, as the manager found it.
    enum class Failure {
        None,
        // The library could not read or convert the input file.
        Source,
        // The output folder took no more (gone, read-only or full).
        Folder,
        // Nothing was heard of the library for JobSilence's limit.
        Silent,
    };
    Failure getFailure() const { return m_failure; }

    void onProgressChange() override;
    void onFileFinish(std::string path) override;
    void onFinished() override;
    void onTransFailed() override;

private:
    friend class TransCodeManager;

    const int m_id;
    const quint64 m_serial;
    QString m_filePath;
    QString m_outputFolder;
    // Set by the manager when it files the job, before the first start.
    QPointer<TransCodeManager> m_manager;
    ProgressFlag m_progress;
    // Runs while the job converts; restarted by each notice (JobSilence).
    QTimer m_silence;
    // Set by the manager when the watch ran out.
    bool m_silent = false;
    Failure m_failure = Failure::None;
};
