/*
 * Keeps the list of files to transcode, with the path as both row key and stored value, so no
 * second list has to be kept in step. Rows ask for their own removal by signal, and each change of
 * the list is announced through sendItemNumChange().
 */
#include "TranscodeAddFileWidget.h"

#include "BaseListWidget.h"
#include "TranscodeFileItemWidget.h"
#include "TranscodeListLayout.h"

TranscodeAddFileWidget::TranscodeAddFileWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
}

void TranscodeAddFileWidget::initView()
{
    m_list = buildTranscodeList(this, tr("columns_title_preview"), tr("columns_title_file_information"), 0, 56);
}

void TranscodeAddFileWidget::initConnect() {}

void TranscodeAddFileWidget::addFilePath(const QString& filePath)
{
    // A path already listed is skipped without a signal.
    if (m_list->hasItem(filePath))
        return;
    auto* row = new TranscodeFileItemWidget(filePath);
    connect(row, &TranscodeFileItemWidget::sendCloseItem, this, &TranscodeAddFileWidget::onCloseItem);
    m_list->addWidget(row, filePath);
    emit sendItemNumChange();
}

void TranscodeAddFileWidget::addFilePathList(const QStringList& filePaths)
{
    // Laid out and painted once, not once per row.
    m_list->setUpdatesEnabled(false);
    // Trimming comes first, so paths differing only in outer blanks count as one. The signal is
    // sent once per row added, not once per call.
    for (const QString& path : filePaths)
        addFilePath(path.trimmed());
    m_list->setUpdatesEnabled(true);
}

QStringList TranscodeAddFileWidget::getFilePathList() const
{
    QStringList paths;
    for (const QVariant& key : m_list->getAllData())
        paths << key.toString();
    return paths;
}

int TranscodeAddFileWidget::getItemSize() const
{
    return m_list->count();
}

void TranscodeAddFileWidget::removeItemAll()
{
    m_list->clear();
    // Sent even if the list was already empty.
    emit sendItemNumChange();
}

void TranscodeAddFileWidget::onCloseItem(const QString& filePath)
{
    m_list->removeWidget(filePath);
    emit sendItemNumChange();
}
