/*
 * Shows one queued file as a row with a picture, the file's name and a delete button. The full
 * path is kept unchanged as the row's identity, while the label gets just the last part of it. The
 * label must exist before initData fills it, which fixes the order of the constructor's calls. A
 * delete click emits the path and leaves the removal to the list.
 */
#include "TranscodeFileItemWidget.h"

#include "IconButton.h"
#include "IconLabel.h"
#include "LineFrame.h"
#include "TranscodeNameLabel.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

TranscodeFileItemWidget::TranscodeFileItemWidget(const QString& filePath, QWidget* parent)
    : BaseListViewItemWidget(parent), m_filePath(filePath)
{
    initView();
    initConnect();
    initData();
    setFixedHeight(120);
}

void TranscodeFileItemWidget::initView()
{
    m_icon = new IconLabel(QStringLiteral("label_transcode_item"), this);
    // 160 px is also the width of the preview column in the list header, so the vertical lines of
    // header and rows meet.
    m_icon->setFixedSize(160, 60);
    m_icon->setIconSize(47, 56);
    auto* caption = new QLabel(tr("form_item_label_file_name"), this);
    m_fileNameLabel = new TranscodeNameLabel(this);
    m_closeBtn = new IconButton(QStringLiteral("close_down_item"), this);
    m_closeBtn->setFixedSize(16, 16);
    m_closeBtn->setIconSize(16, 16);
    m_closeBtn->setToolTip(tr("menu_item_delete"));

    auto* name = new QHBoxLayout();
    name->setContentsMargins(0, 0, 0, 0);
    name->setSpacing(5);
    name->addWidget(caption);
    // The name takes the width left over, and the button stays at the right edge.
    name->addWidget(m_fileNameLabel, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addWidget(m_icon);
    auto* line = new LineFrame(Qt::Vertical, this);
    line->setFixedHeight(120);
    layout->addWidget(line);
    layout->addSpacing(20);
    layout->addLayout(name, 1);
    layout->addWidget(m_closeBtn);
    layout->addSpacing(40);
}

void TranscodeFileItemWidget::initConnect()
{
    connect(m_closeBtn, &QPushButton::clicked, this, &TranscodeFileItemWidget::onCloseClicked);
}

void TranscodeFileItemWidget::initData()
{
    // Two files of the same name in different folders look alike here; their paths still tell them
    // apart.
    m_fileNameLabel->setName(QFileInfo(m_filePath).fileName());
}

void TranscodeFileItemWidget::onCloseClicked()
{
    emit sendCloseItem(m_filePath);
}
