#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// A widget's claim on one event picture set of PictureDownloadManager. The
// claim is pending from the ask until the manager reports the file id
// finished or failed; a widget that goes, or moves on to another event,
// withdraws a pending claim, so that a fetch nobody waits for is cancelled.
// Owned by the widget as a child; GUI thread only.
class EventPictureRequest : public QObject
{
public:
    explicit EventPictureRequest(QObject* parent = nullptr);
    // Withdraws a pending claim.
    ~EventPictureRequest() override;

    // Withdraws a pending claim, then asks for the face pictures (isFace) or
    // the alarm snapshot of fileId; a claim pending for fileId already stays.
    void ask(const QString& deviceId, const QString& fileId, const QDateTime& time, bool isFace);
    void withdraw();
    bool isPending() const { return m_pending; }

private:
    void onAnswered(const QString& fileId);

    QString m_fileId;
    bool m_pending = false;
};
