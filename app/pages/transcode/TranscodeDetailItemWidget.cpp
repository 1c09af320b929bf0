/*
 * Shows one conversion job as a row and refreshes it from the queue on request. The row stores the
 * job's id rather than a job pointer, so each refresh looks the job up again in TransCodeManager.
 * The widgets have to be built before the first refresh, because that refresh writes into the name
 * label, the percentage and the bar. A click on the stop button leaves as a signal carrying the
 * id; stopping the job and removing the row are left to the receiver.
 */
#include "TranscodeDetailItemWidget.h"

#include "IconButton.h"
#include "IconLabel.h"
#include "LineFrame.h"
#include "TranscodeNameLabel.h"
#include "ResUtils.h"
#include "TransCodeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TranscodeDetailItemWidget::TranscodeDetailItemWidget(int transId, QWidget* parent)
    : BaseListViewItemWidget(parent), m_transId(transId)
{
    initView();
    initConnect();
    setFixedHeight(120);
    initData();
}

void TranscodeDetailItemWidget::initView()
{
    m_icon = new IconLabel(QStringLiteral("label_transcode_item"), this);
    m_icon->setFixedSize(160, 60);
    m_icon->setIconSize(47, 56);
    m_fileNameLabel = new TranscodeNameLabel(this);
    m_percentLabel = new QLabel(this);
    m_percentLabel->setAlignment(Qt::AlignCenter);
    // The three parts of the line keep their thirds whatever they show.
    m_percentLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setFixedHeight(6);
    m_progressBar->setTextVisible(false);
    // A placeholder scale: once the job's total is known, initData replaces the maximum, and the
    // bar then counts in the job's own units.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setStyleSheet(
        QStringLiteral("QProgressBar{background:%1;border:none;}\t\tQProgressBar::chunk{background:%2;}")
            .arg(QStringLiteral("#E5E6EA"), ResUtils::getColor(Color21).name()));
    m_closeBtn = new IconButton(QStringLiteral("close_down_item"), this);
    m_closeBtn->setFixedSize(16, 16);
    m_closeBtn->setIconSize(16, 16);
    m_closeBtn->setToolTip(tr("btn_text_stop_transcoding_stop_transcoding"));

    auto* line = new QHBoxLayout();
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(m_fileNameLabel, 1);
    line->addWidget(m_percentLabel, 1);
    // The empty last third balances the name, which puts the percentage in the middle above the
    // bar.
    line->addStretch(1);

    auto* block = new QVBoxLayout();
    // The right margin of 74, the 16 px button and the closing 40 px add up to 130, the space the
    // list header leaves after its information column; the left 40 matches the header as well.
    block->setContentsMargins(40, 0, 74, 0);
    block->setAlignment(Qt::AlignVCenter);
    block->addLayout(line);
    block->addWidget(m_progressBar);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addWidget(m_icon);
    auto* separator = new LineFrame(Qt::Vertical, this);
    separator->setFixedHeight(120);
    layout->addWidget(separator);
    layout->addLayout(block, 1);
    layout->addWidget(m_closeBtn);
    layout->addSpacing(40);
}

void TranscodeDetailItemWidget::initConnect()
{
    connect(m_closeBtn, &QPushButton::clicked, this, &TranscodeDetailItemWidget::onCloseClicked);
}

void TranscodeDetailItemWidget::initData()
{
    TransCodeInfo* job = TransCodeManager::getInstance()->getTransInfo(m_transId);
    if (!job)
        return;
    m_fileNameLabel->setName(job->getFileName());
    const int total = job->getTransTotal();
    // Stops a division by zero below, and a bar whose minimum and maximum are both 0, which Qt
    // draws as a busy indicator.
    if (total == 0)
        return;
    const int progress = job->getTransProgress();
    // 100.0 forces floating-point division: 1 of 3 gives 33%. The result is rounded, so 999 of
    // 1000 already reads 100%.
    m_percentLabel->setText(QStringLiteral("%1%").arg(100.0 * progress / total, 0, 'f', 0));
    // The maximum goes first, because QProgressBar ignores a value outside its range: 250 of 1000
    // would be dropped while the maximum is still 100.
    m_progressBar->setMaximum(total);
    m_progressBar->setValue(progress);
}

void TranscodeDetailItemWidget::transFailed()
{
    // The notice is longer than a percentage: it may take two lines.
    m_percentLabel->setWordWrap(true);
    // The general notice stands when the queue has no such job or the failure is of another kind
    // than the two tested below.
    QString text = tr("text_tip_video_trans_failed");
    if (TransCodeInfo* job = TransCodeManager::getInstance()->getTransInfo(m_transId)) {
        if (job->getFailure() == TransCodeInfo::Failure::Silent)
            text = tr("text_tip_video_trans_no_answer");
        else if (job->getFailure() == TransCodeInfo::Failure::Folder)
            text = tr("text_tip_video_trans_folder_failed");
    }
    m_percentLabel->setText(text);
    m_percentLabel->setStyleSheet(QStringLiteral("QLabel{color:#FF0707}"));
}

void TranscodeDetailItemWidget::onCloseClicked()
{
    emit sendCloseItem(m_transId);
}
