#pragma once

#include "BaseListViewItemWidget.h"

class IconButton;
class IconLabel;
class QLabel;
class TranscodeNameLabel;
class QProgressBar;

// One job of the transcoding queue in the progress list: file name (plain
// text), percentage, a thin bar and a stop button. Waiting while the job's
// total is 0; a failure replaces the percentage by a red notice and keeps
// the bar as it was. GUI thread only.
class TranscodeDetailItemWidget : public BaseListViewItemWidget
{
    Q_OBJECT

public:
    explicit TranscodeDetailItemWidget(int transId, QWidget* parent = nullptr);

    int transId() const { return m_transId; }
    // Reads the job again from the queue; a job the queue no longer knows
    // leaves the row as it is.
    void initData();
    void transFailed();

    TranscodeNameLabel* fileNameLabel() const { return m_fileNameLabel; }
    QLabel* percentLabel() const { return m_percentLabel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    IconButton* closeButton() const { return m_closeBtn; }

signals:
    void sendCloseItem(int transId);

public slots:
    void onCloseClicked();

private:
    void initView();
    void initConnect();

    const int m_transId;
    IconLabel* m_icon = nullptr;
    TranscodeNameLabel* m_fileNameLabel = nullptr;
    QLabel* m_percentLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    IconButton* m_closeBtn = nullptr;
};
