#pragma once

#include <QString>
#include <QWidget>

class BaseListWidget;
class TranscodeDetailItemWidget;

// The transcoding queue's jobs, one row each, following the queue by its
// signals. Built from the jobs the queue holds already (failed ones in the
// failed look), so a page made after signing in again shows and stops the
// jobs that ran on. Each row added or removed emits sendItemNumChange once.
// GUI thread only.
class TranscodeDetailsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TranscodeDetailsWidget(QWidget* parent = nullptr);

    int getItemSize() const;
    TranscodeDetailItemWidget* row(int transId) const;
    BaseListWidget* listWidget() const { return m_list; }

signals:
    void sendItemNumChange();

public slots:
    void onAddTask(int transId);
    void onTaskProgressChange(int transId);
    void onTaskFinished(int transId, const QString& info);
    void onTransFailed(int transId, const QString& info);
    // The row's stop button: stops the job and drops the row.
    void onCloseItem(int transId);
    // The job left the queue some other way.
    void onRemoveTask(int transId);

private:
    void initView();
    void initConnect();
    void initData();
    TranscodeDetailItemWidget* appendRow(int transId);
    void dropRow(int transId);

    BaseListWidget* m_list = nullptr;
};
