/*
 * Shows one download job and reads it again from the queue whenever initData is called. The row
 * keeps the job's id and not a pointer to it, so each refresh or click looks the job up afresh and
 * a job that has gone is simply not found. initData chooses between the running, failed and
 * stopped views; the latter two end in showEnded, which turns the status line red and takes the
 * bar away.
 */
#include "DownloadDetailsItemWidget.h"

#include "IconButton.h"
#include "IconLabel.h"
#include "MediaVideoDownloadManager.h"
#include "ResUtils.h"
#include "FolderOpener.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

DownloadDetailsItemWidget::DownloadDetailsItemWidget(int downId, QWidget* parent)
    : BaseListViewItemWidget(parent), m_downId(downId)
{
    initView();
    initConnect();
    initData();
    setFixedHeight(80);
}

void DownloadDetailsItemWidget::initView()
{
    m_avatar = new IconLabel(QStringLiteral("label_down_item_avatar"), this);
    m_avatar->setFixedSize(46, 42);
    m_titleLabel = new QLabel(this);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setStyleSheet(QStringLiteral("QLabel{color:#999999;font-size:12px}"));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setFixedSize(290, 16);
    // Holds only until showState sets a range in milliseconds; a waiting job keeps this empty bar.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    // The two-argument arg replaces both markers in one pass: %1 is the empty track, %2 the filled
    // part.
    m_progressBar->setStyleSheet(QStringLiteral("QProgressBar{background:%1;border:none;text-align:center}\t\t"
                                                "QProgressBar::chunk{background:%2;}")
                                     .arg(QStringLiteral("#E5E6EA"), ResUtils::getColor(Color21).name()));
    m_closeBtn = new IconButton(QStringLiteral("close_down_item"), this);
    m_closeBtn->setFixedSize(20, 20);
    m_openFileBtn = new IconButton(QStringLiteral("file_open_down_item"), this);
    m_openFileBtn->setFixedSize(20, 20);

    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(6);
    texts->setAlignment(Qt::AlignVCenter);
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_statusLabel);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(26, 0, 80, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addWidget(m_avatar);
    layout->addSpacing(14);
    layout->addLayout(texts);
    // This stretch and the one after the bar share the spare width 3 to 1: of 400 spare pixels,
    // 300 go before the bar and 100 after it.
    layout->addStretch(3);
    layout->addWidget(m_progressBar);
    layout->addStretch(1);
    layout->addWidget(m_closeBtn);
    layout->addSpacing(30);
    layout->addWidget(m_openFileBtn);
}

void DownloadDetailsItemWidget::initConnect()
{
    connect(m_closeBtn, &QPushButton::clicked, this, &DownloadDetailsItemWidget::onCloseBtnClicked);
    connect(m_openFileBtn, &QPushButton::clicked, this, &DownloadDetailsItemWidget::onOpenFileBtnClicked);
}

void DownloadDetailsItemWidget::initData()
{
    MediaDownloadInfo* job = MediaVideoDownloadManager::getInstance()->getDownInfo(m_downId);
    if (!job)
        return;
    m_titleLabel->setText(job->getDownInfo());
    // Stopped is tested before failed, so a job that reports both is shown as stopped. Both views
    // take their text from getFailReason.
    if (job->isStopped())
        showStopped(job->getFailReason());
    else if (job->isFailed())
        showFailed(job->getFailReason());
    else
        showState(job->isDownloading(), job->getDownLoadProgress(), job->getDownLoadTotal());
}

void DownloadDetailsItemWidget::showState(bool downloading, int progressMs, int totalMs)
{
    if (!downloading) {
        m_statusLabel->setText(tr("btn_text_waiting_download"));
        return;
    }
    // Milliseconds of recording, shown as whole seconds.
    if (totalMs < 1) {
        m_statusLabel->setText(tr("text_downloaded_total_unknown").arg(progressMs / 1000));
        // No total to measure against: a busy bar.
        m_progressBar->setRange(0, 0);
        return;
    }
    // Whole seconds by integer division: 61900 of 125000 ms reads as 61 of 125. The bar below
    // works on the milliseconds and so moves more finely than the text.
    m_statusLabel->setText(tr("text_downloaded_total").arg(progressMs / 1000).arg(totalMs / 1000));
    // The range is set before the value, which also ends the busy state left by a 0 to 0 range.
    m_progressBar->setRange(0, totalMs);
    // QProgressBar ignores a value outside its range, so progress beyond the total would leave the
    // bar where it was; clamped, 125400 of 125000 shows as full.
    m_progressBar->setValue(qBound(0, progressMs, totalMs));
}

void DownloadDetailsItemWidget::showFailed(const QString& reason)
{
    showEnded(tr("text_download_failed_reason").arg(reason));
}

void DownloadDetailsItemWidget::showStopped(const QString& reason)
{
    showEnded(tr("text_download_stopped_reason").arg(reason));
}

// Final for this row: showState restores neither the grey text nor the bar.
void DownloadDetailsItemWidget::showEnded(const QString& text)
{
    m_statusLabel->setStyleSheet(QStringLiteral("QLabel{color:#FF2C2C;font-size:12px}"));
    m_statusLabel->setText(text);
    // Lets a reason wider than the label be read in full.
    m_statusLabel->setToolTip(m_statusLabel->text());
    // Nothing more comes: a bar that is busy or part full would say otherwise.
    m_progressBar->hide();
}

void DownloadDetailsItemWidget::onCloseBtnClicked()
{
    // Only asks. The row does not remove itself; whoever holds the list decides what happens to
    // it.
    emit sendCloseItem(m_downId);
}

void DownloadDetailsItemWidget::onOpenFileBtnClicked()
{
    // The job is looked up at the moment of the click, and if the queue no longer has it the click
    // does nothing.
    if (MediaDownloadInfo* job = MediaVideoDownloadManager::getInstance()->getDownInfo(m_downId))
        FolderOpener::open(job->getOutputPath(), window());
}
