/*
 * Keeps a list of job rows in step with TransCodeManager. Existing jobs are read once at
 * construction; after that the queue's signals add, refresh, mark or drop rows, each found by its
 * job id, which is also its key in the list. Finishing, stopping and removal all end in dropRow,
 * so a job reported gone twice is counted once. A failed job keeps its row until it is closed or
 * leaves the queue.
 */
#include "TranscodeDetailsWidget.h"

#include "BaseListWidget.h"
#include "TransCodeManager.h"
#include "TranscodeDetailItemWidget.h"
#include "TranscodeListLayout.h"

TranscodeDetailsWidget::TranscodeDetailsWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
    initData();
}

void TranscodeDetailsWidget::initView()
{
    // 40 and 130 are the space on either side of the text block in a TranscodeDetailItemWidget, so
    // the column title is centred over that block.
    m_list = buildTranscodeList(this, tr("columns_title_preview"), tr("columns_title_file_information"), 40, 130);
}

void TranscodeDetailsWidget::initConnect()
{
    TransCodeManager* queue = TransCodeManager::getInstance();
    connect(queue, &TransCodeManager::sendAddTask, this, &TranscodeDetailsWidget::onAddTask);
    connect(queue, &TransCodeManager::sendTaskProgressChange, this, &TranscodeDetailsWidget::onTaskProgressChange);
    connect(queue, &TransCodeManager::sendTaskFinished, this, &TranscodeDetailsWidget::onTaskFinished);
    connect(queue, &TransCodeManager::sendTransFailed, this, &TranscodeDetailsWidget::onTransFailed);
    connect(queue, &TransCodeManager::sendRemoveTask, this, &TranscodeDetailsWidget::onRemoveTask);
}

void TranscodeDetailsWidget::initData()
{
    // Rows made here emit no sendItemNumChange: this runs inside the constructor, before an owner
    // can connect to it. The owner has to ask getItemSize for the starting count.
    for (TransCodeInfo* job : TransCodeManager::getInstance()->getTransInfoList()) {
        TranscodeDetailItemWidget* item = appendRow(job->getTaskId());
        if (job->isTransFailed())
            item->transFailed();
    }
}

int TranscodeDetailsWidget::getItemSize() const
{
    return m_list->count();
}

TranscodeDetailItemWidget* TranscodeDetailsWidget::row(int transId) const
{
    // Callers test the result for null, since progress or a failure may be reported for a job
    // whose row the user has closed.
    return qobject_cast<TranscodeDetailItemWidget*>(m_list->getItemWidget(transId));
}

TranscodeDetailItemWidget* TranscodeDetailsWidget::appendRow(int transId)
{
    // The row reads its name and progress from the queue while it is constructed, so no refresh is
    // needed after adding it.
    auto* item = new TranscodeDetailItemWidget(transId);
    connect(item, &TranscodeDetailItemWidget::sendCloseItem, this, &TranscodeDetailsWidget::onCloseItem);
    m_list->addWidget(item, transId);
    return item;
}

void TranscodeDetailsWidget::dropRow(int transId)
{
    // Lets several paths report the same job gone: if stopping a job from its row also makes the
    // queue announce the removal, the later call finds no row and emits nothing.
    if (!m_list->hasItem(transId))
        return;
    m_list->removeWidget(transId);
    emit sendItemNumChange();
}

void TranscodeDetailsWidget::onAddTask(int transId)
{
    // A job is announced once; a row already there (the list was built
    // from the queue meanwhile) stays the only one.
    if (m_list->hasItem(transId))
        return;
    appendRow(transId);
    emit sendItemNumChange();
}

void TranscodeDetailsWidget::onTaskProgressChange(int transId)
{
    if (TranscodeDetailItemWidget* item = row(transId))
        item->initData();
}

void TranscodeDetailsWidget::onTaskFinished(int transId, const QString& /*info*/)
{
    dropRow(transId);
}

void TranscodeDetailsWidget::onTransFailed(int transId, const QString& /*info*/)
{
    if (TranscodeDetailItemWidget* item = row(transId))
        item->transFailed();
}

void TranscodeDetailsWidget::onCloseItem(int transId)
{
    TransCodeManager::getInstance()->stopTask(transId);
    dropRow(transId);
}

void TranscodeDetailsWidget::onRemoveTask(int transId)
{
    dropRow(transId);
}
