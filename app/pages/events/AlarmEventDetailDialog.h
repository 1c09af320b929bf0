#pragma once

#include "AlarmEventInfo.h"
#include "BaseDialog.h"
#include "FullDialog.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class AlarmEventRecordPlayWidget;
class EventPictureRequest;
class IconButton;
class IconLabel;
class QAbstractButton;
class QButtonGroup;
class QDate;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// One device event in a large modal dialog: device, type and time, the
// event's pictures (previous, next, save), the results of the camera's
// recognition (a face's id and person; each bird's cut-out with its labels)
// and a play button that replaces the picture by the event's clip, which can
// also go full screen.
//
// Callers that may be deleted while the dialog runs (a list row rebuilt by a
// poll, a logout) parent the dialog to their page and hold it by a
// QPointer: the dialog copies the event and touches nothing of its opener.
// GUI thread only.
class AlarmEventDetailDialog : public BaseDialog
{
    Q_OBJECT

public:
    // Looks the event up in AlarmEventManager; an unknown id leaves an empty
    // dialog (no title, no content).
    AlarmEventDetailDialog(const QString& eventId, QWidget* parent = nullptr);
    AlarmEventDetailDialog(const AlarmEventInfo& info, QWidget* parent = nullptr);
    ~AlarmEventDetailDialog() override;

    // Read by tests and the gallery.
    QString topText() const;
    QString typeText() const;
    QString timeText() const;
    QString personText() const;
    QString faceIdText() const;
    bool isPersonShown() const;
    QList<QAbstractButton*> thumbnails() const;
    IconButton* playButton() const { return m_playBtn; }
    IconButton* previousButton() const { return m_preBtn; }
    IconButton* nextButton() const { return m_nextBtn; }
    IconButton* saveButton() const { return m_saveBtn; }
    QPixmap shownPicture() const;
    int pictureIndex() const { return m_pictureIndex; }
    int pictureCount() const { return m_pictures.size(); }
    AlarmEventRecordPlayWidget* playWidget() const { return m_playWidget; }
    FullDialog* fullDialog() const { return m_fullDialog; }

    // The cut-out rectangle of a recognition box in a picture of the given
    // size; null when the box is not a positive size within 0..1.
    static QRect birdRect(const QSize& picture, double x, double y, double w, double h);

public slots:
    void onPreBtnClicked();
    void onNextBtnClicked();
    void onPlayBtnClicked();
    void onDownBtnClicked();
    void onPictureBtnClicked(QAbstractButton* button);
    void onFullBtnClicked(bool checked);
    void onDownFinished(const QString& fileId);
    void onDownFailed(const QString& fileId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setup();
    void placeOverlays();
    void initView();
    void initConnect();
    void initData();
    void setDisplayImageIndex(int index);
    void addThumbnail(const QPixmap& picture, const QString& fileId);
    void birdCutaway();
    void updatePlayButton();
    // Asks for the event's day of recordings unless it is cached or pending.
    void askRecordings();
    void onRecordVideoUpdate(const QString& deviceId, const QDate& date);

    QString m_deviceId;
    AlarmEventInfo m_event;
    bool m_valid = false;
    QLabel* m_topLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_personLabel = nullptr;
    QLabel* m_faceIdLabel = nullptr;
    QLabel* m_photosTitleLabel = nullptr;
    QButtonGroup* m_thumbGroup = nullptr;
    QHBoxLayout* m_thumbLayout = nullptr;
    QVBoxLayout* m_centralLayout = nullptr;
    QHBoxLayout* m_infoLayout = nullptr;
    QStringList m_facePictureIds;
    // Picture ids already handled: another widget's ask re-announces them.
    QSet<QString> m_handled;
    IconLabel* m_pictureLabel = nullptr;
    IconButton* m_playBtn = nullptr;
    IconButton* m_preBtn = nullptr;
    IconButton* m_nextBtn = nullptr;
    IconButton* m_saveBtn = nullptr;
    AlarmEventRecordPlayWidget* m_playWidget = nullptr;
    QList<QPixmap> m_pictures;
    int m_pictureIndex = -1;
    // The event's picture was answered (or failed): the play button may show.
    bool m_pictureAnswered = false;
    // Today's recordings were asked for again once (see askRecordings).
    bool m_todayAskedAgain = false;
    QPointer<FullDialog> m_fullDialog;
    QList<EventPictureRequest*> m_requests;
};
