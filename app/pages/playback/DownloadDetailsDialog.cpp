/*
 * Mirrors the download queue as a list of rows keyed by job id, the same id the queue's signals
 * carry. Notices about a job make its row read the queue again, so no state is passed along or
 * kept here. Closing runs the other way: a row asks, the dialog tells the queue to stop the job,
 * and the row is dropped when the queue announces the removal.
 */
#include "DownloadDetailsDialog.h"

#include "BaseListWidget.h"
#include "BasicPushButton.h"
#include "DownloadDetailsItemWidget.h"
#include "MediaVideoDownloadManager.h"

#include <QHBoxLayout>

DownloadDetailsDialog::DownloadDetailsDialog(QWidget* parent) : BaseDialog(parent)
{
    setTitle(tr("menu_item_time_slot_download"));
    // The list must exist before initData adds rows to it.
    initView();
    initConnect();
    initData();
    resize(1500, 800);
    okBtn->setDefault(false);
    // With OK hidden, the cancel button is the one left; it carries the Cancel All text and lands
    // in onCancelBtnClicked.
    okBtn->hide();
    cancelBtn->setText(tr("btn_text_cancel_all"));
}

void DownloadDetailsDialog::initView()
{
    m_list = new BaseListWidget(centralWidget);
    m_list->setDownloadDetailsStyle();
    auto* layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list, 1);
    setCentralLayout(layout);
}

void DownloadDetailsDialog::initConnect()
{
    MediaVideoDownloadManager* queue = MediaVideoDownloadManager::getInstance();
    connect(queue, &MediaVideoDownloadManager::sendDownloadProgressChange, this,
            &DownloadDetailsDialog::onDownloadProgressChange);
    // A job that starts leaves the waiting state without a progress notice.
    connect(queue, &MediaVideoDownloadManager::sendStartTask, this, &DownloadDetailsDialog::onDownloadProgressChange);
    // A failed job keeps its row, which shows the failure.
    connect(queue, &MediaVideoDownloadManager::sendDownloadFailed, this,
            &DownloadDetailsDialog::onDownloadProgressChange);
    // Being stopped only refreshes the row, so that it can show the reason; the row itself goes
    // with sendRemoveTask.
    connect(queue, &MediaVideoDownloadManager::sendDownloadStopped, this,
            &DownloadDetailsDialog::onDownloadProgressChange);
    connect(queue, &MediaVideoDownloadManager::sendRemoveTask, this, &DownloadDetailsDialog::onRemoveTask);
}

void DownloadDetailsDialog::initData()
{
    for (MediaDownloadInfo* job : MediaVideoDownloadManager::getInstance()->getDownInfoList()) {
        auto* row = new DownloadDetailsItemWidget(job->getDownId());
        // Queued: the row goes only after its click has been handled.
        connect(row, &DownloadDetailsItemWidget::sendCloseItem, this, &DownloadDetailsDialog::onCloseItem,
                Qt::QueuedConnection);
        m_list->addWidget(row, job->getDownId());
    }
}

void DownloadDetailsDialog::onDownloadProgressChange(int id)
{
    // A job queued after the dialog opened has no row here, so the cast gives null and its notices
    // are dropped.
    if (auto* row = qobject_cast<DownloadDetailsItemWidget*>(m_list->getItemWidget(id)))
        row->initData();
}

void DownloadDetailsDialog::onRemoveTask(int id)
{
    m_list->removeWidget(id);
}

void DownloadDetailsDialog::onCloseItem(int id)
{
    if (!MediaVideoDownloadManager::getInstance()->stopDownload(id))
        m_list->removeWidget(id);
}

void DownloadDetailsDialog::onDownloadFinished(int id, const QString&)
{
    m_list->removeWidget(id);
}

void DownloadDetailsDialog::onCancelBtnClicked()
{
    // A copy: each stop drops its row from the list while the walk goes on.
    const QList<QVariant> keys = m_list->getAllData();
    // Calls onCloseItem directly and not through the rows' queued signal, so every stop has been
    // requested before the dialog closes.
    for (const QVariant& key : keys)
        onCloseItem(key.toInt());
    BaseDialog::onCancelBtnClicked();
}
