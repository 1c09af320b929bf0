#include "TranscodeDetailsWidget.h"

#include "BaseListWidget.h"
#include "LineFrame.h"
#include "TransCodeManager.h"
#include "TranscodeDetailItemWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TranscodeDetailsWidget::TranscodeDetailsWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
    initData();
}

void TranscodeDetailsWidget::initView()
{
    auto* header = new QFrame(this);
    header->setFixedHeight(60);
    auto* preview = new QLabel(tr("columns_title_preview"), header);
    preview->setFixedWidth(160);
    preview->setAlignment(Qt::AlignCenter);
    auto* information = new QLabel(tr("columns_title_file_information"), header);
    information->setAlignment(Qt::AlignCenter);
    auto* headerLine = new LineFrame(Qt::Vertical, header);
    headerLine->setFixedHeight(60);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->setAlignment(Qt::AlignVCenter);
    headerLayout->addWidget(preview);
    headerLayout->addWidget(headerLine);
    headerLayout->addSpacing(40);
    headerLayout->addWidget(information, 1);
    headerLayout->addSpacing(130);

    m_list = new BaseListWidget(this);
    m_list->setTranscodeItemStyle();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(new LineFrame(Qt::Horizontal, this));
    layout->addWidget(m_list, 1);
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
    return qobject_cast<TranscodeDetailItemWidget*>(m_list->getItemWidget(transId));
}

TranscodeDetailItemWidget* TranscodeDetailsWidget::appendRow(int transId)
{
    auto* item = new TranscodeDetailItemWidget(transId);
    connect(item, &TranscodeDetailItemWidget::sendCloseItem, this, &TranscodeDetailsWidget::onCloseItem);
    m_list->addWidget(item, transId);
    return item;
}

void TranscodeDetailsWidget::dropRow(int transId)
{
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
