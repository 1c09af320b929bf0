/*
 * Reads the download and conversion managers to word a confirmation question and to empty both
 * queues; it keeps no state, so every call asks the managers afresh.
 */
#include "AccountJobs.h"

#include "MediaVideoDownloadManager.h"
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

QString AccountJobs::confirmText(const QString& question)
{
    const int downloading = downloads();
    const int converting = conversions();
    if (downloading == 0 && converting == 0)
        return question;
    // With 2 downloads and 0 conversions the text has three lines: the download count, the stop
    // notice and the question.
    QStringList lines;
    if (downloading > 0)
        lines << tr("modal_text_jobs_downloads").arg(downloading);
    if (converting > 0)
        lines << tr("modal_text_jobs_conversions").arg(converting);
    lines << tr("modal_text_jobs_will_stop") << question;
    return lines.join(QLatin1Char('\n'));
}

void AccountJobs::stopAll()
{
    MediaVideoDownloadManager* downloadQueue = MediaVideoDownloadManager::getInstance();
    TransCodeManager* conversionQueue = TransCodeManager::getInstance();
    const int downloadJobs = downloadQueue->getDownInfoList().size();
    const int conversionJobs = conversionQueue->getTransInfoList().size();
    // This tests list sizes, not the active counts confirmText() shows, so rows that no longer
    // count as active would still be cleared.
    if (downloadJobs == 0 && conversionJobs == 0)
        return;
    qInfo().noquote() << QStringLiteral("停止下载与转码任务") << downloadJobs << conversionJobs;
    downloadQueue->clear();
    conversionQueue->clear();
}
