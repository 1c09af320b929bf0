#include "TranscodeAddFileWidget.h"

#include "BaseListWidget.h"
#include "LineFrame.h"
#include "TranscodeFileItemWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TranscodeAddFileWidget::TranscodeAddFileWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
}

void TranscodeAddFileWidget::initView()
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
    headerLayout->addWidget(information, 1);
    headerLayout->addSpacing(56);

    m_list = new BaseListWidget(this);
    m_list->setTranscodeItemStyle();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(new LineFrame(Qt::Horizontal, this));
    layout->addWidget(m_list, 1);
}

void TranscodeAddFileWidget::initConnect() {}

void TranscodeAddFileWidget::addFilePath(const QString& filePath)
{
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
    emit sendItemNumChange();
}

void TranscodeAddFileWidget::onCloseItem(const QString& filePath)
{
    m_list->removeWidget(filePath);
    emit sendItemNumChange();
}
