#pragma once

#include "BaseDialog.h"

class BaseListWidget;

// The jobs of the recording download queue, waiting and running, as they
// were when the dialog opened, one row each, following the queue while the
// dialog is open: progress refreshes a row, a job that is stopped or
// finishes drops its row, a failed job's row shows the failure and stays
// until the user removes it; jobs queued meanwhile are not added. Cancel All
// stops every listed job and closes; the title bar's close button closes
// and stops nothing. Run on the caller's stack with exec(). GUI thread
// only.
class DownloadDetailsDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit DownloadDetailsDialog(QWidget* parent = nullptr);

    BaseListWidget* listWidget() const { return m_list; }

public slots:
    void onDownloadProgressChange(int id);
    void onRemoveTask(int id);
    // Stops the job; a job the queue no longer knows loses its row here.
    void onCloseItem(int id);
    void onDownloadFinished(int id, const QString& info);

protected slots:
    void onCancelBtnClicked() override;

private:
    void initView();
    void initConnect();
    void initData();

    BaseListWidget* m_list = nullptr;
};
