/*
 * Counts the jobs that a sign-out or exit would end, words the question or notice about them, and
 * stops them. The counts are read from the managers on each call, so no state is kept here.
 * confirm() only asks; the caller has to call stopAll() or stopAllAndTell() afterwards, and the
 * latter must count before it stops, because stopping empties the lists.
 */
#include "AccountJobs.h"

#include "GlobalMessage.h"
#include "MediaVideoDownloadManager.h"
#include "MsgTipDialog.h"
#include "ReviewPlayerManager.h"
#include "TransCodeManager.h"

#include <QDebug>
#include <QStringList>

int AccountJobs::downloads()
{
    return MediaVideoDownloadManager::getInstance()->activeCount();
}

int AccountJobs::conversions()
{
    return TransCodeManager::getInstance()->activeCount();
}

int AccountJobs::recordings()
{
    return ReviewPlayerManager::getInstance()->recordingCount();
}

QString AccountJobs::confirmText(const QString& question)
{
    const int downloading = downloads();
    const int converting = conversions();
    const int recording = recordings();
    QStringList lines;
    if (downloading > 0)
        lines << tr("modal_text_jobs_downloads").arg(downloading);
    if (converting > 0)
        lines << tr("modal_text_jobs_conversions").arg(converting);
    // One closing line serves both kinds of job, while recordings bring their own. With 2
    // downloads, no conversion and 1 recording the text has five lines: the downloads, that they
    // will stop, the recording, that it will stop, and the question.
    if (!lines.isEmpty())
        lines << tr("modal_text_jobs_will_stop");
    if (recording > 0)
        lines << tr("modal_text_jobs_recordings").arg(recording) << tr("modal_text_jobs_recordings_will_stop");
    lines << question;
    return lines.join(QLatin1Char('\n'));
}

bool AccountJobs::confirm(const QString& question, QWidget* parent)
{
    MsgTipDialog dialog(confirmText(question), parent);
    // Counted again once the manager has taken the change in: a finished
    // job leaves its table only after its signal.
    const auto recount = [&dialog, question] { dialog.setTipContent(confirmText(question)); };
    // The dialog is the context object of every connection below, so they end with it and recount
    // never runs on a destroyed dialog.
    MediaVideoDownloadManager* downloadQueue = MediaVideoDownloadManager::getInstance();
    TransCodeManager* conversionQueue = TransCodeManager::getInstance();
    QObject::connect(downloadQueue, &MediaVideoDownloadManager::sendAddDownloadTask, &dialog, recount,
                     Qt::QueuedConnection);
    QObject::connect(downloadQueue, &MediaVideoDownloadManager::sendRemoveTask, &dialog, recount, Qt::QueuedConnection);
    QObject::connect(downloadQueue, &MediaVideoDownloadManager::sendDownloadFinished, &dialog, recount,
                     Qt::QueuedConnection);
    QObject::connect(downloadQueue, &MediaVideoDownloadManager::sendDownloadFailed, &dialog, recount,
                     Qt::QueuedConnection);
    QObject::connect(downloadQueue, &MediaVideoDownloadManager::sendDownloadStopped, &dialog, recount,
                     Qt::QueuedConnection);
    QObject::connect(conversionQueue, &TransCodeManager::sendAddTask, &dialog, recount, Qt::QueuedConnection);
    QObject::connect(conversionQueue, &TransCodeManager::sendRemoveTask, &dialog, recount, Qt::QueuedConnection);
    QObject::connect(conversionQueue, &TransCodeManager::sendTaskFinished, &dialog, recount, Qt::QueuedConnection);
    QObject::connect(conversionQueue, &TransCodeManager::sendTransFailed, &dialog, recount, Qt::QueuedConnection);
    // exec() runs its own event loop, which delivers the queued recounts while the question is
    // open. Closing the dialog without accepting counts as a no.
    return dialog.exec() == QDialog::Accepted;
}

void AccountJobs::stopAll()
{
    MediaVideoDownloadManager* downloadQueue = MediaVideoDownloadManager::getInstance();
    TransCodeManager* conversionQueue = TransCodeManager::getInstance();
    // These are the sizes of the whole lists, not activeCount(), so entries that no longer count
    // as active are cleared too.
    const int downloadJobs = downloadQueue->getDownInfoList().size();
    const int conversionJobs = conversionQueue->getTransInfoList().size();
    if (downloadJobs == 0 && conversionJobs == 0)
        return;
    qInfo().noquote() << QStringLiteral("停止下载与转码任务") << downloadJobs << conversionJobs;
    downloadQueue->clear();
    conversionQueue->clear();
}

QString AccountJobs::stopAllAndTell(const QString& notice)
{
    const int downloading = downloads();
    const int converting = conversions();
    stopAll();
    int saved = 0;
    int failed = 0;
    // Both numbers are read right after the emit, so a receiver has to fill them in during it; a
    // queued one would be too late. If none does, both stay 0 and the notice gets no recording
    // line.
    emit GlobalMessage::getInstance()->sendStopLocalRecords(saved, failed);
    QStringList lines {notice};
    if (downloading > 0)
        lines << tr("modal_text_jobs_downloads_stopped").arg(downloading);
    if (converting > 0)
        lines << tr("modal_text_jobs_conversions_stopped").arg(converting);
    if (saved > 0)
        lines << tr("modal_text_jobs_recordings_saved").arg(saved);
    if (failed > 0)
        lines << tr("modal_text_jobs_recordings_not_saved").arg(failed);
    return lines.join(QLatin1Char('\n'));
}
