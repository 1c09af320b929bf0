#pragma once

#include "BaseDialog.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class DateTimeLineEditFrame;
class LineEditFrame;

// Asks for a period of one device's recordings on one day, at most two hours
// long, and the folder to save to; OK queues the period's downloads. The
// start may be anywhere from the day's first recording to a second before
// its recordings stop; the end follows the start, up to two hours on and
// never past the day's last second. OK stays open, with a
// toast that says why, while the folder cannot take files, the period is
// empty, the day has no recording or nothing of the period was recorded;
// it closes accepted once at least one job was queued (queuedCount). A
// folder chosen here is kept even when the dialog is cancelled. A day the
// timeline store does not hold yet is asked for, and the fields take its
// bounds when it comes. Run on the caller's stack with exec(). GUI thread
// only.
class GeneralVideoDownloadDialog : public BaseDialog
{
    Q_OBJECT

public:
    GeneralVideoDownloadDialog(const QString& deviceId, const QDate& date, QWidget* parent = nullptr);

    QDateTime getStartDateTime() const;
    QDateTime getEndDateTime() const;
    // The folder text, trimmed.
    QString getDirPath() const;
    // The jobs OK queued; 0 until the dialog was accepted.
    int queuedCount() const { return m_queued; }

    DateTimeLineEditFrame* startField() const { return m_startField; }
    DateTimeLineEditFrame* endField() const { return m_endField; }
    LineEditFrame* folderField() const { return m_folderField; }

    static constexpr int kSpanLimitSeconds = 7200;

public slots:
    void onStartDateTimeChanged(const QDateTime& start);
    void onFilePathBtnClicked();

protected slots:
    void onOkBtnClicked() override;

private:
    void initView();
    void initConnect();
    void initData();
    // Both fields' bounds and values from the store's day, as at opening.
    void fillBounds();
    // The latest end for `start`: two hours on, at most the day's last second.
    QDateTime endLimit(const QDateTime& start) const;
    // Refuses with a toast; false.
    bool refuse(const QString& why);

    const QString m_deviceId;
    const QDate m_date;
    int m_queued = 0;
    bool m_hasBounds = false;
    DateTimeLineEditFrame* m_startField = nullptr;
    DateTimeLineEditFrame* m_endField = nullptr;
    LineEditFrame* m_folderField = nullptr;
};
