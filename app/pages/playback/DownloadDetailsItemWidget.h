#pragma once

#include "BaseListViewItemWidget.h"

class IconButton;
class IconLabel;
class QLabel;
class QProgressBar;

// One job of the recording download queue in the download list: its period,
// its state (waiting; downloading with the seconds fetched of the total; or,
// with the total not known yet, the seconds fetched over a busy bar; or
// failed, with the reason), a stop button (which removes a failed job) and a
// button that opens the job's folder. GUI thread only.
class DownloadDetailsItemWidget : public BaseListViewItemWidget
{
    Q_OBJECT

public:
    explicit DownloadDetailsItemWidget(int downId, QWidget* parent = nullptr);

    int downId() const { return m_downId; }
    // Reads the job again from the queue; a job the queue no longer knows
    // leaves the row as it is.
    void initData();
    // Shows a job's state: waiting, or downloading `progressMs` of
    // `totalMs` (below 1: not known yet).
    void showState(bool downloading, int progressMs, int totalMs);
    // Shows that the job failed, and why.
    void showFailed(const QString& reason);
    // Shows that the job was stopped (its device left the account), and why.
    void showStopped(const QString& reason);

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    IconButton* closeButton() const { return m_closeBtn; }
    IconButton* openFileButton() const { return m_openFileBtn; }

signals:
    void sendCloseItem(int downId);

public slots:
    void onCloseBtnClicked();
    void onOpenFileBtnClicked();

private:
    // The status line of a job that ends here; its bar goes.
    void showEnded(const QString& text);
    void initView();
    void initConnect();

    const int m_downId;
    IconLabel* m_avatar = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    IconButton* m_closeBtn = nullptr;
    IconButton* m_openFileBtn = nullptr;
};
